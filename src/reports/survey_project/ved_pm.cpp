// The survey project's text part: the sections and their sheets, the sheet counts, the
// changed-parcel data, and the two entries (the whole text part, one section).

#include "reports/survey_project/ved_pm.h"

#include <vector>

#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "model/services/contour_naming.h"
#include "model/documents/doc_contours.h"
#include "model/documents/doc_selectors.h"
#include "platform/error.h"
#include "reports/office/office_layer.h"
#include "reports/text_part_frame.h"

namespace vedPM {

namespace {

using Workbook = std::unique_ptr<office::Workbook>;

const QString kTemplate = QString::fromLatin1(kTemplatePM);

std::vector<int>& Counts() {
    static std::vector<int> counts;
    return counts;
}

void FillSection(int section, office::Sheet* sheet) {
    switch (section) {
    case 0: FillTitul(sheet); break;
    case 1: FillSoderg(sheet); break;
    case 2: FillPoyasn(sheet); break;
    case 3: FillIsh(sheet); break;
    case 4: FillObr(sheet); break;
    case 5: FillIzm(sheet); break;
    case 6: FillDostup(sheet); break;
    case 7: FillZakluch(sheet); break;
    default: break;
    }
}

}  // namespace

QString tavIzmKontur::ObrToStr() const {
    QStringList names;
    for (const auto& p : ObrUchastki)
        if (p) names << p->OboznT(false);
    return names.join(u'\n');
}

IzmPMList& collIzmPM() {
    static IzmPMList list;
    return list;
}

void CollectIzmPM() {
    IzmPMList& list = collIzmPM();
    list.Clear();
    const auto& parcels = Servis::project().collPolygonsUch;
    const qsizetype i = Servis::FindIzmenUch();
    if (i > 0) {
        const auto& first = parcels.Item(i);
        const QString key = Servis::LeftOfBracket(first->OboznT());
        auto item = std::make_shared<tavIzmPM>();
        item->KonturMain->KN = key;
        // A multi-contour parcel's area is its document wrapper's, the sum of its contours.
        const auto whole = first->IsMK() ? Servis::FindDocMKByFirstContour(*first) : nullptr;
        item->KonturMain->TAV = (whole ? *whole : *first).TAVtoDocMK();
        list.Add(item, key);
    }
    if (list.isEmpty()) return;
    for (const auto& p : parcels) {
        if (!p || !p->ToDoc || (p->TipPod != 10 && p->TipPod != 12)) continue;
        // The contour's own designation: a contour of a multi-contour parcel keeps its bracket.
        const QString kn = p->OboznT(false, false, false);
        if (list.Exists(kn)) continue;
        auto contour = std::make_shared<tavIzmKontur>();
        contour->KN = kn;
        contour->TAV = p->TAVtoDoc(0);
        list.Item(1)->Konturs.Add(contour);
    }
    for (const auto& p : parcels) {
        if (!p || !p->IsObr() || !p->ToDoc) continue;
        const QString s = p->IshPMfirst();
        const double area = p->TAVtoDoc(0);
        for (const auto& v : list) {
            if (s == v->KonturMain->KN) {
                v->KonturMain->ObrUchastki.Add(p);
                v->KonturMain->TAV -= area;
                continue;
            }
            for (const auto& c : v->Konturs) {
                if (c->KN != s) continue;
                c->ObrUchastki.Add(p);
                c->TAV -= area;
                break;
            }
        }
    }
}

QString PMSheetName(int section) {
    static const char* const names[] = {"Титул",      "Содержание", "Пояснительная", "Исходные",
                                        "Образуемые", "Измененные", "Доступ",        "Заключение"};
    if (section < 0 || section > 7) return QString();
    return QString::fromUtf8(names[section]);
}

void PreparePM() {
    std::vector<int>& counts = Counts();
    counts.clear();
    for (const QString& value : Servis::project().strRazdelPM.split(u'\r')) {
        bool ok = false;
        const int n = value.trimmed().toInt(&ok);
        counts.push_back(ok && n > 0 ? n : 0);
    }
    VedMP::CollectDocContours(true, false);
    CollectIzmPM();
}

int SheetCount(int section) {
    const std::vector<int>& counts = Counts();
    return section >= 0 && section < int(counts.size()) ? counts[size_t(section)] : 0;
}

int LastSection() { return int(Counts().size()) - 1; }

QString FillPMSheet(int section, bool inWorkbook, Workbook& book) {
    const QString name = PMSheetName(section);
    try {
        office::Sheet* sheet = nullptr;
        if (inWorkbook) {
            sheet = Servis::OfficeGetSheet(book.get(), 0, true, name);
            if (SheetCount(section) <= 0) {
                tavOffice::DeleteSheet(book.get(), name);
                return QString();
            }
        } else {
            book = Servis::OfficeOpenWorkbook(sheet, 0, kTemplate, 0, name);
            if (!book) return QString();
            PreparePM();
        }
        FillSection(section, sheet);
        if (inWorkbook) return QString();
        for (int j = 7; j >= 0; --j)
            if (j != section) tavOffice::DeleteSheet(book.get(), PMSheetName(j));
        return Servis::OfficeFinishWorkbook(book, 1, QString());
    } catch (const AppError& e) {
        return reports::FinishAfterError(book, e);
    }
}

QString MakePM() {
    Workbook book = reports::StartTextPart(kTemplate);
    if (!book) return QString();
    try {
        PreparePM();
        for (int j = 0; j <= 6; ++j) {
            const QString written = FillPMSheet(j, true, book);
            // The section failed: its error path has written what there was.
            if (!book) return written;
        }
        tavOffice::DeleteSheet(book.get(), PMSheetName(7));
        return Servis::OfficeFinishWorkbook(book, 1, QString());
    } catch (const AppError& e) {
        return reports::FinishAfterError(book, e);
    }
}

}  // namespace vedPM
