#include "model/print/print_view.h"

#include <QStringList>

#include "common/error.h"
#include "common/project_state.h"
#include "common/record_lines.h"
#include "model/point/point.h"

void tavPrintView::ImportSettings(const QString& strImport) {
    OrderedCollection<std::shared_ptr<tavPrintSetting>> read;
    if (!strImport.isEmpty()) {
        for (const QString& line : strImport.split(u'\r')) {
            auto s = std::make_shared<tavPrintSetting>();
            s->Import(line);
            if (!read.TryAdd(s, s->Key()))
                Servis::Raise(457, QStringLiteral("настройки печати %1 повторяются").arg(s->Key()));
        }
    }
    collSettings = std::move(read);
}

QString tavPrintView::SaveSettings() const {
    QStringList lines;
    for (const auto& s : collSettings) lines << s->Save();
    return lines.join(u'\r');
}

QString tavPrintView::KeySetting(quint8 Index) {
    return QString::number(Servis::project().bytProjectType) + u'_' + QString::number(Index);
}

bool tavPrintView::IsSetting(quint8 Index) const { return collSettings.Exists(KeySetting(Index)); }

std::shared_ptr<tavPrintSetting> tavPrintView::GetSetting(quint8 Index, bool IsCreate) {
    if (const auto* found = collSettings.Find(KeySetting(Index))) return *found;
    if (!IsCreate) return nullptr;
    auto s = std::make_shared<tavPrintSetting>();
    s->LoadDefault(Index);
    collSettings.Add(s, s->Key());
    return s;
}

std::shared_ptr<tavPrintObject> tavPrintView::GetPrintObject(qint32 lngX, qint32 lngY) const {
    for (const auto& o : collPrintObjects)
        if (o->IsPointInObject(lngX, lngY)) return o;
    return nullptr;
}

std::shared_ptr<tavPrintObjectUser> tavPrintView::CreateLabelObject(std::shared_ptr<tavPrintObject> objPrintObject,
                                                                    double dblXgeo, double dblYgeo, quint8 bytPage,
                                                                    quint8 documentType) {
    auto user = tavPrintObjectUser::Create(documentType);
    if (objPrintObject) user->objPrintObject = std::move(objPrintObject);
    tavPrintObject& o = *user->objPrintObject;
    o.PrintObjectUser = user;
    o.TypeObject = tavPrintObject::kUser;
    // Its own anchor: a label's anchor is the point it names, which must not move.
    o.Tochka = std::make_shared<tavTochka>();
    o.Tochka->X = dblXgeo;
    o.Tochka->Y = dblYgeo;
    user->Page = bytPage;
    collUsers.Add(user, user->Key);
    return user;
}

void tavPrintView::DeletePrintObjectUser(const QString& Key) {
    // A tool released twice on one spot deletes the same object twice.
    if (const qsizetype i = collUsers.IndexOfKey(Key)) collUsers.Remove(i);
}

void tavPrintView::RestorePrintObjectUser(std::shared_ptr<tavPrintObjectUser> user, qsizetype position) {
    if (!user || collUsers.Exists(user->Key)) return;
    const QString key = user->Key;
    if (position >= 1 && position <= collUsers.Count()) collUsers.AddBefore(std::move(user), position, key);
    else collUsers.Add(std::move(user), key);
}

void tavPrintView::ImportUsers(Servis::LineCursor& lines, qsizetype last) {
    auto user = tavPrintObjectUser::Create();
    user->Import(lines, last);
    collUsers.Add(user, user->Key);
}

void tavPrintView::ImportDocuments(Servis::LineCursor& lines, qsizetype last) {
    auto doc = std::make_shared<tavPrintDocumentUser>();
    doc->Import(lines, last);
    collDocuments.append(doc);
}

void tavPrintView::SaveUsers(Servis::LineWriter& out) const {
    for (const auto& u : collUsers) u->WriteBlock(out);
}

void tavPrintView::SaveDocuments(Servis::LineWriter& out) const {
    for (const auto& d : collDocuments) d->WriteBlock(out);
}
