#include "model/documents/vid_rabot_texts.h"

#include "common/cadastral_numbers.h"
#include "common/error.h"
#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "common/validators.h"
#include "model/records/address.h"
#include "model/documents/doc_contours.h"
#include "model/documents/doc_readiness.h"
#include "model/buildings/flat.h"
#include "model/model_support.h"
#include "model/buildings/oks.h"
#include "model/buildings/oks_blocks.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "model/documents/source_numbers.h"

namespace {

using model_detail::IsTextFilled;

QString VidRabotNum(qsizetype n) { return QString::number(n); }

// "части" for one, "частей" for more (or none, where the caller says so).
QString VidRabotParts(qsizetype count, const char* one, const char* many) {
    return QString::fromUtf8(count == 1 ? one : many);
}

// The change sentence over the list of changed characteristics and the object's number.
QString VidRabotChange(QString list, const QString& number) {
    if (list.isEmpty()) list = QStringLiteral("__ (указывается характеристика)");
    return QStringLiteral("изменением сведений ") +
           (list.startsWith(u'о') ? QStringLiteral("об ") : QStringLiteral("о ")) + list +
           QStringLiteral(" #OKS# с кадастровым номером ") + number;
}

// The formation sentence: the method code names how the objects were formed, the previous numbers
// (one per CR-separated line) what they were formed from.
QString VidRabotFormation(const QString& method, const QString& previous, qsizetype count, const QString& address) {
    QString how;
    if (method == QStringLiteral("1")) how = QStringLiteral("раздела");
    else if (method == QStringLiteral("2")) how = QStringLiteral("выдела");
    else if (method == QStringLiteral("9")) how = QStringLiteral("иного преобразования");
    const bool several = previous.contains(u'\r') && !previous.startsWith(u'\r');
    QString numbers = previous;
    numbers.replace(u'\r', QStringLiteral(", "));
    const QString from = (several ? QStringLiteral("кадастровыми номерами") : QStringLiteral("кадастровым номером")) +
                         QStringLiteral(": ") + numbers;
    return QStringLiteral("образованием ") + VidRabotNum(count) + QStringLiteral(" #OKSY#, ") +
           (Servis::IsEndsWithOne(static_cast<qint32>(count)) ? QStringLiteral("расположенного")
                                                              : QStringLiteral("расположенных")) +
           QStringLiteral(": ") + address + QStringLiteral(", в результате ") + how + QStringLiteral(" #OKSY# с ") +
           from;
}

QString VidRabotNewObject(const QString& address) {
    return QStringLiteral("созданием #OKS#, расположенного по адресу: ") + address;
}

// The sentence of a premises (4) or parking place (6): E is the record standing for the object.
QString VidRabotOfRecord(int O, int C, const tavFlat& E, qsizetype M, const QString& A) {
    const qsizetype H = E.SubsColl().Count();
    switch (C) {
        case 0:
            if (E.strMethodFlat != QStringLiteral("-"))
                return VidRabotFormation(E.strMethodFlat, E.strCad_Number_Prev_Flat, M, A);
            if (O == 4 && H >= 1)
                return VidRabotNewObject(A) + QStringLiteral(" и образованием ") + VidRabotParts(H, "части", "частей") +
                       QStringLiteral(" #OKS#");
            return VidRabotNewObject(A);
        case 1: {
            QString Z;
            const QString sep = QStringLiteral(", ");
            if (O == 4 && IsTextFilled(E.strAssignation_Code_Flat)) Servis::AppendWithSeparator(Z, QStringLiteral("назначении"), sep);
            if (IsTextFilled(E.strOldNumbersFlat)) Servis::AppendWithSeparator(Z, QStringLiteral("ранее присвоенных номерах"), sep);
            switch (E.bytFlatOKS) {
                case 0:
                    if (IsTextFilled(E.strKNflatOKS)) Servis::AppendWithSeparator(Z, QStringLiteral("кадастровом номере здания"), sep);
                    break;
                case 1:
                    if (IsTextFilled(E.strOldNumbersFlatOKS))
                        Servis::AppendWithSeparator(Z, QStringLiteral("ранее присвоенных номерах здания"), sep);
                    break;
                case 2:
                    if (E.AddressOKSObj && !E.AddressOKSObj->IsEmpty())
                        Servis::AppendWithSeparator(Z, QStringLiteral("адресе здания"), sep);
                    break;
                default: break;
            }
            if (IsTextFilled(E.strKvartal)) Servis::AppendWithSeparator(Z, QStringLiteral("квартале"), sep);
            if (O == 4 && IsTextFilled(E.strKNroomFlat))
                Servis::AppendWithSeparator(Z, QStringLiteral("кадастровом номере квартиры"), sep);
            QString T = VidRabotChange(Z, E.strKNflat);
            if (O == 4 && H > 0)
                T += QStringLiteral(" и образованием либо изменением ") + VidRabotParts(H, "части", "частей") +
                     QStringLiteral(" #OKS#");
            return T;
        }
        case 2:
            if (O == 4)
                return QStringLiteral("образованием ") + VidRabotParts(H, "части", "частей") +
                       QStringLiteral(" #OKS# с кадастровым номером ") + E.strKNflat;
            return QStringLiteral(
                "Недопустимое значение! Части машино-мест не предусмотрены действующим законодательством");
        default: return QString();
    }
}

// The sentence of an object with contours: a building, structure or unfinished one (block B) or
// the single real-estate complex (B null).
QString VidRabotOfContour(int O, int C, const tavOKS* B, qsizetype M, const QString& A) {
    Servis::Project& p = Servis::project();
    const std::shared_ptr<tavPolygon> G = B ? B->FirstPolygon : p.PolENK;
    if (!G) Servis::Raise(Err::ObjectNotSet);
    qsizetype H = G->SubsColl().Count();
    qsizetype NP = 0, NM = 0;
    QString Y;
    Servis::FlatList R;
    if (O == 5) {
        H += G->Chasti ? G->Chasti->Count() : 0;
    } else {
        H += B->collPolygonsSubs.Count();
        if (O == 0)
            Y = G->Assignation_Code == QStringLiteral("204003000000") ? QStringLiteral("многоквартирного дома")
                                                                      : QStringLiteral("здания");
        else if (O == 1)
            Y = QStringLiteral("сооружения");
        Servis::GetFlatsColl(G->Flats, R);
        Servis::FlatList Q;
        Servis::GetFlatsColl(G->MM, Q);
        Servis::GetMMColl(&Q, nullptr);
        NP = R.Count();
        NM = Q.Count() + B->collPolygonsMM.Count();
    }
    const QString sep = QStringLiteral(", ");
    switch (C) {
        case 0: {
            if ((O == 0 || O == 1) && NP + NM > 0) {
                QString U;
                if (NP > 0) {
                    qsizetype NR = 0;
                    for (const auto& f : R)
                        if (f->strAssignation_Code_Flat == QStringLiteral("206001000000")) ++NR;
                    const qsizetype RL = NP - NR;
                    const auto one = [](qsizetype n) { return Servis::IsEndsWithOne(static_cast<qint32>(n)); };
                    U = QStringLiteral(" и ") + VidRabotNum(NP) + QStringLiteral(" помещени") +
                        (one(NP) ? QStringLiteral("я") : QStringLiteral("й")) + QStringLiteral(" в нем, в том числе ") +
                        VidRabotNum(RL) + QStringLiteral(" жил") + (one(RL) ? QStringLiteral("ого") : QStringLiteral("ых")) +
                        QStringLiteral(" и ") + VidRabotNum(NR) + QStringLiteral(" нежил") +
                        (one(NR) ? QStringLiteral("ого") : QStringLiteral("ых"));
                }
                if (NM > 0)
                    U += QStringLiteral(" и ") + VidRabotNum(NM) + QStringLiteral(" машино-мест") +
                         (Servis::IsEndsWithOne(static_cast<qint32>(NM)) ? QStringLiteral("а") : QString()) +
                         QStringLiteral(" в нем");
                return QStringLiteral("созданием ") + Y + QStringLiteral(", расположенного по адресу: ") + A + U;
            }
            if (G->Method != QStringLiteral("-") && O != 5) return VidRabotFormation(G->Method, G->Cad_Number_Prev, M, A);
            if (H < 1) return VidRabotNewObject(A);
            return VidRabotNewObject(A) + QStringLiteral(" и образованием ") + VidRabotParts(H, "части", "частей") +
                   QStringLiteral(" #OKS#");
        }
        case 1: {
            QString Z;
            if (G->Area != 0 && O == 0) Servis::AppendWithSeparator(Z, QStringLiteral("площади"), sep);
            if (O > 0 && G->IsKeyParameters()) Servis::AppendWithSeparator(Z, QStringLiteral("основных характеристиках"), sep);
            if (O == 0 || O == 1 || O == 5) {
                if (IsTextFilled(G->YearTP))
                    Servis::AppendWithSeparator(Z,
                                                G->YearTPtype != 0 ? QStringLiteral("годе завершения строительства")
                                                                   : QStringLiteral("годе ввода в эксплуатацию"),
                                                sep);
            } else {
                Servis::AppendWithSeparator(Z, QStringLiteral("степени готовности"), sep);
            }
            if (IsTextFilled(G->floors) || IsTextFilled(G->Underground_Floors))
                Servis::AppendWithSeparator(Z, QStringLiteral("количестве этажей"), sep);
            if (O == 0 || O == 2) {
                if (IsTextFilled(G->Wall)) Servis::AppendWithSeparator(Z, QStringLiteral("материале стен"), sep);
            } else if (IsTextFilled(G->Assignation_Name)) {
                Servis::AppendWithSeparator(Z, QStringLiteral("назначении"), sep);
            }
            if (O != 2 && IsTextFilled(G->Construction_Name)) Servis::AppendWithSeparator(Z, QStringLiteral("наименовании"), sep);
            const std::shared_ptr<tavAddress> address = G->AddresOrProject();
            if (address && !address->IsEmpty()) Servis::AppendWithSeparator(Z, QStringLiteral("адресе"), sep);
            if (IsTextFilled(G->Kvartal)) Servis::AppendWithSeparator(Z, QStringLiteral("квартале"), sep);
            if (IsTextFilled(G->Parent_CadastralNumbers))
                Servis::AppendWithSeparator(Z, QStringLiteral("кадастровом номере земельного участка"), sep);
            QString T = VidRabotChange(Z, G->ChKN);
            if (H > 0)
                T += QStringLiteral(" и образованием либо изменением ") + VidRabotParts(H, "части", "частей") +
                     QStringLiteral(" #OKS#");
            return T;
        }
        case 2: {
            bool isContour = false, existing = false;
            if (B) B->GetFirstSub(isContour, existing);
            return (existing ? QStringLiteral("изменением сведений о ") + VidRabotParts(H, "части", "частях")
                             : QStringLiteral("образованием ") + VidRabotParts(H, "части", "частей")) +
                   QStringLiteral(" #OKS# с кадастровым номером ") + G->ChKN;
        }
        default: return QString();
    }
}

}  // namespace

namespace Servis {

void AppendWithSeparator(QString& text, const QString& word, const QString& separator) {
    text = text.isEmpty() ? word : text + separator + word;
}

QString VidRabotMPText(quint8 kind, const QString& address) {
    Project& p = project();
    quint8 K = kind;
    const QString S = GetKNIshText(K);
    const QString F = GetFirstKNIsh();
    VedMP::CollectDocContours(false, false);
    const qsizetype N = p.collPolygonsObr ? p.collPolygonsObr->Count() : 0;
    const qsizetype P = CountChastiToDoc();
    const QString A = address;
    const QString n = QString::number(N);
    const QString W = N < 2 ? QStringLiteral("земельного участка") : n + QStringLiteral(" земельных участков");
    switch (kind) {
        case 0:
            return QStringLiteral("образованием земельного участка путем объединения земельных участков с кадастровыми номерами ") + S;
        case 1:
            return QStringLiteral("образованием ") + n +
                   QStringLiteral(" земельных участков путем раздела земельного участка с кадастровым номером ") + F;
        case 2:
            return QStringLiteral("образованием ") + n +
                   QStringLiteral(" земельных участков путем перераспределения земельных участков с кадастровыми номерами ") + S;
        case 3:
            return QStringLiteral("образованием ") + W +
                   QStringLiteral(" путем раздела с сохранением в измененных границах исходного земельного участка с кадастровым номером ") +
                   F;
        case 4:
            return QStringLiteral("образованием ") + W +
                   QStringLiteral(" путем выдела в счет доли в праве общей собственности на земельный участок с кадастровым номером ") +
                   F;
        case 5:
            return QStringLiteral("образованием ") + W +
                   QStringLiteral(" из состава единого землепользования с кадастровым номером ") + F;
        case 6:
            return QStringLiteral(
                       "образованием земельного участка из земель, находящихся в государственной или муниципальной "
                       "собственности, расположенного: ") +
                   A;
        case 7:
            return QStringLiteral("образованием ") + (P > 1 ? QStringLiteral("частей") : QStringLiteral("части")) +
                   QStringLiteral(" земельного участка с кадастровым номером ") + F + QStringLiteral(", расположенного: ") + A;
        case 8:
            return QStringLiteral("уточнением местоположения границы и площади земельного участка с кадастровым номером ") + F;
        case 9:
            return QStringLiteral(
                       "образованием земельного участка из земель, находящихся в государственной собственности, "
                       "расположенного: ") +
                   A;
        case 10:
            return QStringLiteral("исправлением ошибки в местоположении границ земельного участка с кадастровым номером ") + F;
        case 11: {
            QString L;
            qsizetype J = 0;
            for (const auto& pol : p.collPolygons) {
                if (!pol || !pol->IsChast(false, false, false, true, false) || pol->IsChastObr()) continue;
                AppendWithSeparator(L, pol->Name, QStringLiteral("; "));
                ++J;
            }
            return QStringLiteral("уточнением ") + (J > 1 ? QStringLiteral("частей") : QStringLiteral("части")) +
                   QStringLiteral(" с учетным номером ") + L + QStringLiteral(" земельного участка с кадастровым номером ") + F;
        }
        case 12:
            return QStringLiteral(
                       "образованием одного земельного участка путем перераспределения земель, находящихся в "
                       "государственной или муниципальной собственности и земельного участка с кадастровым  номером  ") +
                   F;
        default: return QString();
    }
}

QString VidRabotTPText(int objectKind, int worksKind, const QString& address, qsizetype* objects) {
    Project& p = project();
    const int O = objectKind;
    FlatList records;
    qsizetype M = 0;
    if (O == 4) {
        GetFlatsColl(p.strFlatsProject, records);
        M = records.Count();
    } else if (O == 6) {
        GetFlatsColl(p.strMMProject, records);
        GetMMColl(&records, nullptr);
        M = records.Count();
    } else {
        BuildOKSColl(false, false, false, false);
        M = p.collOKS ? p.collOKS->Count() : 0;
    }
    if (objects) *objects = M;
    QString T;
    if (M > 0) {
        if (O == 4 || O == 6) {
            T = VidRabotOfRecord(O, worksKind, *records.Item(1), M, address);
        } else if (O == 5) {
            T = VidRabotOfContour(O, worksKind, nullptr, M, address);
        } else {
            const std::shared_ptr<tavOKS> B = p.collOKS->Item(1);
            if (!B) Raise(Err::ObjectNotSet);
            T = VidRabotOfContour(O, worksKind, B.get(), M, address);
        }
    }
    ReplaceOKS(T, static_cast<qint32>(M));
    return T;
}

}  // namespace Servis
