#pragma once
// The small fixtures of the premises and levels editor tests: the classifiers they show, the
// project facts they follow, the opener table restored after each test, and records.

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>

#include "common/array2d.h"
#include "common/dictionaries.h"
#include "common/project_facts.h"
#include "controls/openers.h"
#include "model/buildings/flat.h"

namespace buildings_testing {

inline Array2D Table(std::initializer_list<std::pair<const char*, const char*>> rows) {
    Array2D t(static_cast<int>(rows.size()), 2);
    int r = 0;
    for (const auto& [text, code] : rows) {
        t(r, 0) = QString::fromUtf8(text);
        t(r, 1) = QString::fromUtf8(code);
        ++r;
    }
    return t;
}

// Purposes, methods, special kinds (each led by the placeholder "-") and storey types.
inline void SetBuildingDictionaries() {
    auto& d = tavXSD::dicts();
    d.dicAssFlat = Table({{"-", "-"},
                          {"Жилое помещение", "205001000000"},
                          {"Комната", "205002000000"},
                          {"Общее имущество", "206001000000"}});
    d.dicMethodFormation = Table({{"-", "-"}, {"Раздел", "01"}, {"Объединение", "02"}});
    d.dicSpecialTypeFlat = Table({{"-", "-"}, {"Квартира", "01"}, {"Кладовая", "02"}});
    d.dicTypeStorey = Table({{"Этаж", "01"}, {"Подвал", "03"}, {"Мансарда", "05"}});
}

// The project facts for the scope: a technical plan of the object kind and registration kind.
class ScopedFacts {
public:
    ScopedFacts(quint8 kind, quint8 registration) {
        previous_ = Servis::SetProjectFactsProvider([kind, registration] {
            Servis::ProjectFacts f;
            f.bytProjectType = 1;
            f.bytTipTP = kind;
            f.bytCodeTypeTP = registration;
            return f;
        });
    }
    ~ScopedFacts() { Servis::SetProjectFactsProvider(previous_); }

private:
    Servis::ProjectFactsProvider previous_;
};

// The opener table as the test leaves it is put back afterwards.
class ScopedOpeners {
public:
    ScopedOpeners() : saved_(Servis::openers()) {}
    ~ScopedOpeners() { Servis::openers() = saved_; }

private:
    Servis::Openers saved_;
};

inline std::shared_ptr<tavFlat> Flat(const QString& name, double area = 0,
                                     const QString& purpose = QStringLiteral("205001000000")) {
    auto f = std::make_shared<tavFlat>();
    f->strName = name;
    f->dblAreaFlat = area;
    f->strAssignation_Code_Flat = purpose;
    return f;
}

// Record lines joined by the character 29, as the callers hold them.
inline QString FlatsText(std::initializer_list<std::shared_ptr<tavFlat>> records) {
    QStringList lines;
    for (const auto& r : records) lines << r->Save();
    return lines.join(QChar(29));
}

}  // namespace buildings_testing
