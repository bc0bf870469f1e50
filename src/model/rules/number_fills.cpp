#include "model/rules/number_fills.h"

#include <QStringList>

#include "common/cadastral_numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/rules/contour_editor_rules.h"
#include "model/spatial/buffer_zone.h"
#include "model/buildings/oks.h"
#include "model/polygon/polygon.h"
#include "model/neighbours/smegnik.h"

namespace KonturFills {

namespace {

bool IsParcelNumber(QString& text) { return Servis::TestKN(text, Servis::KNParcel); }

QString WithoutBlanks(QString text) {
    text.remove(QLatin1Char(' '));
    return text;
}

void AddOverlappingOfObject(const tavPolygon& contour, QString& gridText, qint32 mode) {
    const QString object = contour.NameMK();
    for (const auto& c : Servis::project().collPolygons)
        if (c && c->NameMK() == object) AddNumbersOfOverlapping(*c, gridText, mode);
}

void AddOverlappingOfBlock(const tavOKS& block, QString& gridText, qint32 mode) {
    for (const auto& c : block.collPolygonsON)
        if (c) AddNumbersOfOverlapping(*c, gridText, mode);
}

}  // namespace

bool IsNumberSourceKind(qint32 kind) {
    switch (kind) {
    case 0: case 2: case 3: case 10: case 12: case 15: case 20: return true;
    default: return false;
    }
}

bool AddNumberToGrid(const QString& number, QString& gridText) { return KonturEditor::AddUniqueLine(number, gridText); }

void AddContourNumber(const tavPolygon& source, QString& gridText) {
    QString number;
    if (source.IsEntryEZ()) {
        number = source.EZparent;
        if (!IsParcelNumber(number)) return;
    } else {
        number = source.NameMK();
    }
    if (!source.IsUch() && !IsParcelNumber(number)) {
        number = source.ChKNValue();
        if (!IsParcelNumber(number)) return;
    }
    // The row holds the number as the registry writes it, without blanks.
    AddNumberToGrid(WithoutBlanks(number), gridText);
}

void AddNumbersOfOverlapping(tavPolygon& contour, QString& gridText, qint32 mode) {
    contour.TestKalkMaxMin();
    for (const auto& c : Servis::project().collPolygons) {
        if (!c || c->Name == contour.Name || !IsNumberSourceKind(c->TipPod)) continue;
        c->TestKalkMaxMin();
        if (!contour.IsCrossPre(*c)) continue;
        QString designation = c->OboznT(true);
        if (!Servis::TestKN(designation, mode)) continue;
        if (Zadachi::IsPolygonOverlap(contour, *c)) AddContourNumber(*c, gridText);
    }
}

void AutoFillNumbers(tavPolygon& contour, QString& gridText, qint32 mode, bool singleComplex) {
    const quint8 type = Servis::project().bytProjectType;
    if (type == 3) {
        if (contour.IsMK()) AddOverlappingOfObject(contour, gridText, mode);
        else AddNumbersOfOverlapping(contour, gridText, Servis::KNParcelOrContour);
    } else if (type == 1 && singleComplex) {
        const auto& blocks = Servis::project().collOKS;
        if (!blocks) return;
        for (const auto& b : *blocks) {
            if (!b) continue;
            AddOverlappingOfBlock(*b, gridText, mode);
            if (!b->FirstPolygon) continue;
            const QString& own = mode != Servis::KNBlock ? b->FirstPolygon->Parent_CadastralNumbers : b->FirstPolygon->Kvartal;
            for (const QString& row : own.split(QLatin1Char('\r'), Qt::SkipEmptyParts)) AddNumberToGrid(row, gridText);
        }
    } else if (type == 1) {
        if (const auto block = contour.GetMeOKS()) AddOverlappingOfBlock(*block, gridText, mode);
    } else if (contour.IsMK()) {
        AddOverlappingOfObject(contour, gridText, Servis::KNParcelOrContour);
    } else {
        AddNumbersOfOverlapping(contour, gridText, type == 4 ? mode : Servis::KNParcelOrContour);
    }
}

std::shared_ptr<tavPolygon> GetMKContour(const std::shared_ptr<tavPolygon>& contour) {
    if (!contour || !contour->IsMK()) return contour;
    auto whole = std::make_shared<tavPolygon>();
    const QString object = contour->NameMK();
    whole->Name = object;
    whole->VneshKonturs = std::make_shared<PolygonList>();
    for (const auto& c : Servis::project().collPolygons)
        if (c && c->NameMK() == object) whole->VneshKonturs->Add(c);
    return whole;
}

bool FillOwners(const QString& sourceRows, QString& owners) {
    const QStringList rows = sourceRows.isEmpty() ? QStringList() : sourceRows.split(QLatin1Char('\r'));
    const auto& neighbours = Servis::project().collSmegniki;
    if (rows.size() + neighbours.Count() < 2) return false;
    QString text = owners.size() < 3 ? QString() : owners;
    for (const auto& n : neighbours) {
        if (!n) continue;
        const QString kn = WithoutBlanks(n->KN);
        if (kn.isEmpty()) continue;
        for (const QString& row : rows)
            if (WithoutBlanks(row) == kn) AddNumberToGrid(n->Name + QLatin1Char('\t') + n->VidPrava, text);
    }
    owners = text;
    return true;
}

}  // namespace KonturFills
