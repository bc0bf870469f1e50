#include "view/records/document_contexts.h"

#include <array>
#include <iterator>

#include "common/predicates.h"
#include "common/project_facts.h"

namespace Records {

namespace {

using S = DocSource;

// status, single, source, fraTxt, is2014, notImage, filter
constexpr DocumentContext kContexts[] = {
    {0, false, S::ProjectSource, true, false, false, nullptr},
    {1, true, S::Given, false, false, true, nullptr},
    {2, false, S::Text, false, false, false, nullptr},
    {3, true, S::Given, true, false, false, nullptr},
    {4, true, S::Given, true, false, false, nullptr},
    {5, true, S::Given, true, false, false, nullptr},
    {6, true, S::Given, false, false, false, nullptr},
    {7, false, S::ProjectRequest, false, false, false, "*.tif;*.tiff;*.jpg;*.pdf;*.zip"},
    {8, false, S::Text, false, false, false, nullptr},
    {9, false, S::ProjectSource, true, true, false, nullptr},
    {10, true, S::Given, false, true, false, nullptr},
    {11, true, S::Given, false, true, false, nullptr},
    {12, true, S::Text, false, true, true, nullptr},
    {13, true, S::Text, false, true, true, nullptr},
    {14, false, S::Text, true, false, true, nullptr},
    {15, false, S::Text, true, false, false, nullptr},
    {20, true, S::Text, false, true, true, nullptr},
    {21, true, S::Text, false, true, false, nullptr},
    {31, false, S::Text, false, true, false, "*.pdf;*.sig"},
};

constexpr DocumentContext kUnknown{255, true, S::Given, false, false, false, nullptr};

}  // namespace

const DocumentContext& DocumentContextOf(quint8 status) {
    for (const DocumentContext& c : kContexts)
        if (c.status == status) return c;
    return kUnknown;
}

const DocumentContext* DocumentContexts(qsizetype* count) {
    if (count) *count = static_cast<qsizetype>(std::size(kContexts));
    return kContexts;
}

QString ImageFilter(quint8 status, const Servis::ProjectFacts& facts) {
    if (const char* own = DocumentContextOf(status).filter) return QString::fromLatin1(own);
    const quint8 type = facts.bytProjectType;
    if (type == 4 || (type == 0 && Servis::IsSchemaAbove3())) return QStringLiteral("*.pdf;*.sig;*.zip;*.xml");
    if (type == 1) {
        if (!Servis::IsNewSchema()) return QStringLiteral("*.pdf;*.jpg;*.sig");
        if (facts.bytTipTP == 4 || (facts.bytTipTP == 5 && status != 15)) return QStringLiteral("*.pdf;*.sig;*.xml;*.zip");
        return QStringLiteral("*.pdf;*.sig;*.xml;*.zip;*.dxf;*.rvt;*.pln;*.skp");
    }
    return QStringLiteral("*.pdf;*.sig");
}

}  // namespace Records
