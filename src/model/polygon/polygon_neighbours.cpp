// Neighbours at points: the labels by which the neighbours table names the points of a contour and
// the distribution of the table's stretches over the points' neighbour lists.

#include "common/lists.h"
#include "common/project_state.h"
#include "common/text.h"
#include "model/polygon/polygon.h"
#include "model/neighbours/smegnik.h"

QString tavPolygon::TochkaNameSmeg(qsizetype J) const {
    const QString name = objTochki->Item(J)->NameFull();
    qint32 repeats = 0;
    for (qsizetype i = 1; i < J; ++i)
        if (objTochki->Item(i)->NameFull() == name) ++repeats;
    return repeats > 0 ? name + QStringLiteral("(") + QString::number(repeats) + QStringLiteral(")") : name;
}

OrderedCollection<QString> tavPolygon::NamesToList() const {
    OrderedCollection<QString> names;
    auto addLabels = [&names](const tavPolygon& p) {
        for (qsizetype j = 1; j <= p.objTochki->Count(); ++j) names.Add(p.TochkaNameSmeg(j));
    };
    addLabels(*this);
    if (VnutrKonturs)
        for (const auto& inner : *VnutrKonturs)
            if (inner) addLabels(*inner);
    return names;
}

void tavPolygon::SmegnikiToPoint() {
    if (SmegnikiClip.isEmpty()) return;
    QList<tavPolygon*> contours{this};
    if (VnutrKonturs)
        for (const auto& inner : *VnutrKonturs)
            if (inner) contours << inner.get();
    for (tavPolygon* k : contours)
        for (const auto& p : *k->objTochki) p->Smeg.Reset();

    const Array2D table = Servis::StringToArray2D(SmegnikiClip, QStringLiteral("\r"), QStringLiteral("\t"));
    const QList<std::shared_ptr<tavSmegnik>> neighbours = Servis::project().collSmegniki.values();
    for (tavPolygon* k : contours) {
        const qsizetype n = k->objTochki->Count();
        if (n == 0) continue;
        for (qsizetype r = 0; r < table.Rows(); ++r) {
            const QString from = table.At(r, 0);
            const QString to = table.At(r, 1);
            if (to.isEmpty()) continue;
            for (const auto& neighbour : neighbours) {
                if (!neighbour || neighbour->NameToList() != table.At(r, 2)) continue;
                qsizetype m = 0;
                for (qsizetype j = 1; j <= n && m == 0; ++j)
                    if (k->TochkaNameSmeg(j) == from) m = j;
                if (m == 0) continue;
                qsizetype i = m;
                while (true) {
                    k->objTochki->Item(i)->Smeg->Add(neighbour);
                    i = k->TochkaNextI(i);
                    if (i == m || k->TochkaNameSmeg(i) == to) break;
                }
            }
        }
    }
}

QString tavPolygon::SmegnikiToPlan(bool IsExcel) const {
    const SmegnikList& neighbours = Servis::project().collSmegniki;
    if (neighbours.Count() == 0 || SmegnikiClip.isEmpty()) return QString();
    const QString separator = IsExcel ? QString(QChar(Servis::kLF)) : QStringLiteral("\\P");
    const Array2D table = Servis::StringToArray2D(SmegnikiClip, QStringLiteral("\r"), QStringLiteral("\t"));
    QString text;
    for (qsizetype r = 0; r < table.Rows(); ++r) {
        const QString first = Servis::TextBeforeBracket(table.At(r, 0));
        const QString piece = table.At(r, 1).isEmpty() ? first
                                                        : QStringLiteral("От ") + first + QStringLiteral(" до ") +
                                                              Servis::TextBeforeBracket(table.At(r, 1));
        for (const auto& neighbour : neighbours) {
            if (!neighbour || neighbour->NameToList() != table.At(r, 2)) continue;
            if (!text.isEmpty()) text += separator;
            text += piece + QStringLiteral(" - ") + neighbour->NameToCherteg();
        }
    }
    return text;
}
