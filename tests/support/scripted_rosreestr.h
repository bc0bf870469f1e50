#pragma once
// A registry client answering from a script in the process, for the registry checks: numbers
// to records, (contour name, feature kind) to the numbers the map finds under that contour,
// and the quarters the map knows. It records every number looked up and every area asked. A
// ScopedScriptedRosreestr installs it as the program's client and as the maker of the clients
// of a project check, all sharing one script.

#include <QSet>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "common/cadastral_numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coord_system.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/polygon/polygon.h"
#include "online/rosreestr.h"

namespace testing_support {

// The project's plane system given a zone with usable WGS-84 parameters (near Moscow), or a
// zone without any; the registry checks' readiness then finds them or not. Reset the converter
// (tavCoordinatesConvert::ResetState) after the test.
inline void UseWGS(bool usable) {
    auto zone = std::make_shared<tavCoordZone>();
    zone->Number = 2;
    if (usable) {
        auto& t = *(zone->objWGSconvert = std::make_shared<tavWGSconvert>());
        t.lon0 = 38.48333333333;
        t.FE = 2250000;
        t.FN = -5712900.566;
        t.Ko = 1;
        t.aP = 6378245;
        t.alP = 298.3;
        t.aW = 6378137;
        t.alW = 298.257223563;
    }
    Servis::settings().bytPKKconvertType = 0;
    Servis::project().objCoordZoneProject = zone;
}

struct RosreestrScript {
    std::map<QString, std::shared_ptr<tavPolygon>> records;      // by Servis::KNToPKKId
    std::map<std::pair<QString, qint32>, QStringList> areas;     // (contour Name, feature kind)
    QSet<std::pair<QString, qint32>> failingAreas;               // queries that fail
    QSet<QString> quarters;                                       // quarter ids the map knows
    QStringList asked;                                            // numbers looked up, blanks removed
    QStringList queried;                                          // "Name/kind" of every area query
    std::function<void(tavRosreestr&)> onLookup;                  // runs before each lookup answers
    std::function<void(tavRosreestr&)> onQuery;                   // runs before each area query answers

    // A record of the kind and status; with points when withPoints (the registry has coordinates).
    std::shared_ptr<tavPolygon>& Add(const QString& number, const QString& kind, const QString& status = QStringLiteral("01"),
                                     double area = 0, bool withPoints = false) {
        auto r = std::make_shared<tavPolygon>();
        r->Name = number;
        r->Kind = kind;
        r->StatusCD = status;
        r->Area = area;
        if (withPoints) {
            r->AddTochka(QStringLiteral("1"), 0, 0, false);
            r->AddTochka(QStringLiteral("2"), 10, 0, false);
            r->AddTochka(QStringLiteral("3"), 10, 10, false);
        }
        return records[Servis::KNToPKKId(number)] = r;
    }
    void Area(const QString& contour, qint32 kind, const QStringList& numbers) { areas[{contour, kind}] = numbers; }
};

// Existing parcels of the project (10 m squares) named by their numbers, each stating the
// quarter 50:01:0010203 the map finds it in, and known to the registry in good standing.
inline void AddKnownParcels(RosreestrScript& s, const QStringList& numbers) {
    for (const QString& number : numbers) {
        auto c = std::make_shared<tavPolygon>();
        c->TipPod = 0;
        c->Name = number;
        c->Kvartal = QStringLiteral("50:01:0010203");
        c->AddTochka(QStringLiteral("1"), 0, 0);
        c->AddTochka(QStringLiteral("2"), 10, 0);
        c->AddTochka(QStringLiteral("3"), 10, 10);
        c->KalkMaxMin(true);
        Servis::project().collPolygons.Add(c, number);
        s.Area(number, 2, {QStringLiteral("50:01:0010203")});
        s.Add(number, QStringLiteral("002001001000"));
    }
}

class ScriptedRosreestr : public tavRosreestr {
public:
    explicit ScriptedRosreestr(std::shared_ptr<RosreestrScript> s) : script(std::move(s)) { dblPacingSec = 0; }
    std::shared_ptr<RosreestrScript> script;

    bool Available() const override { return true; }
    bool ChecksAvailable() const override { return true; }

    bool GetInfoKN(const QString& number, std::shared_ptr<tavPolygon>& contour, bool showStatus, QString& status, bool,
                   bool, qint32&) override {
        contour.reset();
        status = QStringLiteral("Данные не найдены");
        if (blnCancel) return false;
        QString kn = number;
        kn.remove(u' ');
        script->asked << kn;
        if (script->onLookup) script->onLookup(*this);
        bool ok = false;
        if (kn.isEmpty() || (kn.section(u':', -1).toLongLong(&ok) == 0 && ok)) return false;
        const auto it = script->records.find(Servis::KNToPKKId(kn));
        if (it != script->records.end()) contour = it->second;
        if (contour) status = StatusText(*contour);
        if (showStatus) ShowStatus(status);
        return bool(contour);
    }

    bool GetKNfromCoordinates(double, double, qint32 kind, qint32& errors, OrderedCollection<QString>& collKNs, double,
                              double, const std::shared_ptr<tavPolygon>& contour, qint32 lngSkip, bool, QString&,
                              QString& strKNs, bool, OrderedCollection<QString>* = nullptr) override {
        if (lngSkip == 0) strKNs.clear();
        if (blnCancel || !contour) return false;
        script->queried << contour->Name + u'/' + QString::number(kind);
        if (script->onQuery) script->onQuery(*this);
        if (script->failingAreas.contains({contour->Name, kind})) {
            errors += 2;
            return false;
        }
        const auto it = script->areas.find({contour->Name, kind});
        if (it != script->areas.end())
            for (const QString& n : it->second) collKNs.TryAdd(n, n);
        strKNs = QStringList(collKNs.values()).join(u'\r');
        return true;
    }

    bool GetAttributesFromPKK(const QString& id, std::shared_ptr<tavPolygon>& contour, qint32& errors,
                              qint32 kind) override {
        contour.reset();
        script->asked << QStringLiteral("квартал ") + id;
        if (kind != 2 || !script->quarters.contains(id)) {
            ++errors;
            return false;
        }
        contour = std::make_shared<tavPolygon>();
        contour->Name = id;
        return true;
    }
};

class ScopedScriptedRosreestr {
public:
    ScopedScriptedRosreestr() : script(std::make_shared<RosreestrScript>()) {
        auto s = script;
        previousClient_ = online::SetRosreestr(std::make_unique<ScriptedRosreestr>(s));
        previousMaker_ = online::SetRosreestrMaker([s] { return std::make_unique<ScriptedRosreestr>(s); });
    }
    ~ScopedScriptedRosreestr() {
        online::SetRosreestrMaker(std::move(previousMaker_));
        online::SetRosreestr(std::move(previousClient_));
    }
    ScopedScriptedRosreestr(const ScopedScriptedRosreestr&) = delete;
    ScopedScriptedRosreestr& operator=(const ScopedScriptedRosreestr&) = delete;

    std::shared_ptr<RosreestrScript> script;

private:
    std::unique_ptr<tavRosreestr> previousClient_;
    online::RosreestrMaker previousMaker_;
};

}  // namespace testing_support
