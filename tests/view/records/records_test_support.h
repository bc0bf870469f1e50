#pragma once
// Opening the record dialogs in the tests and the small fixtures they share.

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <functional>
#include <memory>

#include "../../controls/modal_runner.h"
#include "common/array2d.h"
#include "common/dictionaries.h"
#include "controls/main_window.h"
#include "model/records/document.h"
#include "platform/paths.h"
#include "view/records/frm_document.h"

namespace records_testing {

inline QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// Writes the address types file of the user folder in use (Settings/SOCRBASE.xml), from which the
// address editor fills its type lists under the newest schema; by default the types the tests'
// addresses use. A test that opens the editor writes it, so that it neither depends on a file
// nor on whether an earlier test in the process was already told of a missing one.
inline bool WriteAddressTypes(const QString& xml = S("<AddressObjectTypes><T LEVEL=\"3\" SCNAME=\"р-н\"/>"
                                                     "<T LEVEL=\"3\" SCNAME=\"г\"/><T LEVEL=\"6\" SCNAME=\"г\"/>"
                                                     "<T LEVEL=\"6\" SCNAME=\"п\"/><T LEVEL=\"7\" SCNAME=\"ул\"/>"
                                                     "<T LEVEL=\"8\" SCNAME=\"д\"/></AddressObjectTypes>")) {
    const QString path = platform::programPath(platform::Place::User, QStringLiteral("Settings/SOCRBASE.xml"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(xml.toUtf8()) == xml.toUtf8().size();
}

// The document kinds: "Иной документ", two identity documents, a neighbour's document.
inline void SetKinds() {
    const char* rows[][2] = {{"Иной документ", "558502029900"},
                             {"Паспорт гражданина РФ", "008001001000"},
                             {"Загранпаспорт", "008001002000"},
                             {"Свидетельство о праве", "558401000000"}};
    Array2D t(4, 2);
    for (int r = 0; r < 4; ++r) {
        t(r, 0) = S(rows[r][0]);
        t(r, 1) = S(rows[r][1]);
    }
    tavXSD::dicts().dicDocuments = t;
}

inline std::shared_ptr<tavDocument> Doc(const QString& name, const QString& code = QStringLiteral("558502029900")) {
    auto d = std::make_shared<tavDocument>();
    d->strName = name;
    d->strCode = code;
    return d;
}

// The documents' lines joined by CR, as the project and the openers hold them.
inline QString Lines(std::initializer_list<QString> names) {
    QString out;
    for (const QString& n : names) {
        if (!out.isEmpty()) out += u'\r';
        out += Doc(n)->Save();
    }
    return out;
}

// Shows the document editor in a context; work runs while it is shown, other dialogs reach nested.
inline int OpenDocumentEditor(quint8 status, const std::function<void(frmDocument&)>& work,
                              const std::function<void(QDialog&)>& nested = nullptr) {
    frmDocument::data().bytStatus = status;
    frmDocument f;
    ScopedModalRunner run([&](QDialog& d) {
        if (&d == &f) work(f);
        else if (nested) nested(d);
    });
    return f.Show();
}

// Records whether the project was marked modified.
class ModifiedMain : public controls::MainWindow {
public:
    ModifiedMain() { controls::setMainWindow(this); }
    ~ModifiedMain() override { controls::setMainWindow(nullptr); }
    void SetModified(bool m) override { modified = m; }
    bool modified = false;
};

}  // namespace records_testing
