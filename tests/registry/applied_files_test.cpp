#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/project_state.h"
#include "common/state.h"
#include "model/records/document.h"
#include "platform/xml.h"
#include "registry/export/export_context.h"
#include "support/skeleton.h"
#include "support/test_env.h"

using platform::XmlNode;
using registry_testing::Skeleton;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

class AppliedFiles : public testing::Test {
protected:
    void SetUp() override {
        Servis::project().bytProjectType = 0;
        Servis::project().bytCodeTypeTP = 0;
        Servis::project().bytTipTP = 0;
        Servis::project().strNodalPointSchemes.clear();
        Servis::project().strDocuments.clear();
        Servis::startup().bytStatusXML = 0;
        Servis::settings().bytVersionSchema = 6;
        Servis::settings().bytVersionSchemaTP = 2;
        Servis::settings().blnNotChangeFileName = false;
        ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("out/App"))));
        context_.strDirXMLfull = dir_.filePath(QStringLiteral("out"));
        context_.signer = [](const QString&, tavSignature::CertificateRef&, bool& checkName, const QString&,
                             const QString&, bool&, bool, QString&) {
            checkName = false;
            return true;
        };
    }
    void TearDown() override {
        Servis::project().bytProjectType = 0;
        Servis::project().strNodalPointSchemes.clear();
    }
    QString Source(const QString& name) {
        const QString path = dir_.filePath(name);
        testing_support::WriteBytes(path, "image");
        return path;
    }
    bool Copied(const QString& name) const { return QFileInfo::exists(dir_.filePath(QStringLiteral("out/App/") + name)); }
    QStringList Remarks() const { return context_.strZamech.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }
    // An appendix document with its images.
    static QString AppendixLine(const char* name, const QStringList& images, bool toIsh = false) {
        tavDocument d;
        d.strCode = QStringLiteral("558101010000");
        d.strName = S(name);
        d.strNumber = QStringLiteral("1");
        d.strImage = images.join(u'\r');
        d.strListov = QStringLiteral("2");
        d.blnToIsh = toIsh;
        return d.Save();
    }

    QTemporaryDir dir_;
    ExportContext context_;
};

}  // namespace

TEST_F(AppliedFiles, SchemesKeepTheSchemaOrderInTheTechnicalPlan) {
    Servis::project().bytProjectType = 1;
    const QString disposition = Source(QStringLiteral("disp.pdf"));
    const QString plotting = Source(QStringLiteral("geo.pdf"));
    Skeleton tp(QStringLiteral("tp06-building"));
    tp.WriteInto(QStringLiteral("Building"), [&](const XmlNode& building) {
        context_.AddScheme(building, disposition, QStringLiteral("SchemeDisposition"), QStringLiteral("SchemeDisposition"),
                           S("схемы расположения"), false, false, true);
        context_.AddScheme(building, plotting, QStringLiteral("SchemeGeodesicPlotting"),
                           QStringLiteral("SchemeGeodesicPlotting"), S("схемы геодезических построений"), false, false,
                           true);
    });
    QString reason;
    EXPECT_TRUE(tp.Valid(registry_testing::kTp06, &reason)) << reason.toStdString();
    const QList<XmlNode> children = tp.Node(QStringLiteral("Building")).childElements();
    QStringList names;
    for (const XmlNode& c : children) names << c.name();
    EXPECT_EQ(names.indexOf(QStringLiteral("SchemeGeodesicPlotting")) + 1, names.indexOf(QStringLiteral("SchemeDisposition")));
    EXPECT_EQ(names.indexOf(QStringLiteral("SchemeDisposition")) + 1, names.indexOf(QStringLiteral("DiagramContour")));
    EXPECT_EQ(tp.Value(QStringLiteral("Building/SchemeDisposition/AppliedFile/@Name")), S("App\\SchemeDisposition.pdf"));
    EXPECT_TRUE(context_.strZamech.isEmpty()) << context_.strZamech.toStdString();
}

TEST_F(AppliedFiles, OneImageOfASchemeUnlessManyAreAllowed) {
    const QString a = Source(QStringLiteral("a.pdf"));
    const QString b = Source(QStringLiteral("b.pdf"));
    platform::XmlDocument doc;
    const XmlNode root = doc.setDocumentElement(doc.createElement(QStringLiteral("MP")));
    context_.AddScheme(root, a + u'\r' + b, QStringLiteral("SchemeDisposition"), QStringLiteral("disp"),
                       S("схемы расположения"), false, false, false);
    EXPECT_EQ(Remarks(), QStringList{S("В файл добавлен только первый по списку образ схемы расположения, в связи с "
                                       "ограничением XML-схемы")});
    EXPECT_TRUE(Copied(QStringLiteral("disp.pdf")));
    EXPECT_FALSE(Copied(QStringLiteral("disp2.pdf")));

    // Many allowed, each image its own applied file in the newest schema (the TAB fields after
    // the path are not part of it).
    context_.strZamech.clear();
    context_.AddScheme(root, a + S("\tпримечание\r") + b, QStringLiteral("DiagramParcelsSubParcels"),
                       QStringLiteral("diag"), S("чертежа"), true, true, true);
    const QList<XmlNode> files = root.firstChildElement(QStringLiteral("DiagramParcelsSubParcels")).childElements();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].attribute(QStringLiteral("Name")), S("App\\diag.pdf"));
    EXPECT_EQ(files[1].attribute(QStringLiteral("Name")), S("App\\diag2.pdf"));
    EXPECT_TRUE(context_.strZamech.isEmpty());

    // A nodal-point scheme in JPG is still written, with the remark; one without point numbers too.
    Servis::project().strNodalPointSchemes = Source(QStringLiteral("n.jpg")) + S("\tн1-н5\r") + a;
    context_.NodalPointSchemes(root);
    const XmlNode schemes = root.firstChildElement(QStringLiteral("NodalPointSchemes"));
    ASSERT_EQ(schemes.childElements().size(), 2);
    EXPECT_EQ(schemes.childElements()[0].attribute(QStringLiteral("Definition")), S("н1-н5"));
    EXPECT_EQ(schemes.childElements()[0].firstChildElement().attribute(QStringLiteral("Name")), S("App\\nodal1.jpg"));
    // A JPG fails the scheme's PDF pattern: the remark says so.
    const QString notPdf = S("XML-схема допускает образы документов (абрис узловых точек) только в формате PDF");
    EXPECT_EQ(Remarks(), (QStringList{notPdf + ExportContext::SchemaFailureSentence(),
                                      S("Не указаны номера точек абриса узловых точек")}));
}

TEST_F(AppliedFiles, TheAppendix) {
    const QString pdf1 = Source(QStringLiteral("p1.pdf"));
    const QString pdf2 = Source(QStringLiteral("p2.pdf"));
    const QString jpg = Source(QStringLiteral("photo.jpg"));
    Source(QStringLiteral("p1.pdf.sig"));
    tavDocument outside;
    outside.strListov = QStringLiteral("0");
    const QString lines = QStringList{AppendixLine("С подписью", {pdf1, pdf1 + QStringLiteral(".sig")}),
                                      outside.Save(),
                                      AppendixLine("Два образа", {pdf1, pdf2}),
                                      AppendixLine("Два образа, исходный", {pdf2, pdf1}, true)}
                              .join(u'\r');
    platform::XmlDocument doc;
    const XmlNode root = doc.setDocumentElement(doc.createElement(QStringLiteral("MP")));
    context_.AddAppendix(root, lines);
    const QList<XmlNode> entries = root.firstChildElement(QStringLiteral("Appendix")).childElements();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[2].firstChildElement(QStringLiteral("NumberAppendix")).text(), S("3"));
    EXPECT_EQ(entries[0].firstChildElement(QStringLiteral("AppliedFile")).attribute(QStringLiteral("Name")),
              S("App\\doc1.pdf"));
    EXPECT_TRUE(Copied(QStringLiteral("doc1.pdf.sig")));
    tavDocument two;
    two.Import(AppendixLine("Два образа", {pdf1, pdf2}));
    EXPECT_EQ(Remarks(), QStringList{S("XML-схема допускает только один образ документа. В файл будет экспортирован "
                                       "первый образ: ") +
                                     two.StringToList()});

    // A technical plan's JPG document travels in the package without a reference; the numbers
    // count the written entries only.
    Servis::project().bytProjectType = 1;
    context_.strZamech.clear();
    const XmlNode tp = doc.documentElement().appendElement(QStringLiteral("TP"));
    context_.AddAppendix(tp, AppendixLine("Фото", {jpg}) + u'\r' + AppendixLine("Декларация", {pdf2}));
    const QList<XmlNode> tpEntries = tp.firstChildElement(QStringLiteral("Appendix")).childElements();
    ASSERT_EQ(tpEntries.size(), 1);
    EXPECT_EQ(tpEntries[0].firstChildElement(QStringLiteral("NumberAppendix")).text(), S("1"));
    EXPECT_TRUE(Copied(QStringLiteral("doc3.jpg")));
    tavDocument photo;
    photo.Import(AppendixLine("Фото", {jpg}));
    EXPECT_EQ(Remarks(), QStringList{S("Документ '") + photo.StringToList() +
                                     S("' добавлен в архив без ссылки в XML-файле, т.к. выбранная XML-схема не "
                                       "предусматривает документы в формате JPG в составе приложения")});

    // JPG documents alone make no appendix: the registry takes no empty one.
    const XmlNode photos = doc.documentElement().appendElement(QStringLiteral("TP"));
    context_.AddAppendix(photos, AppendixLine("Фото", {jpg}) + u'\r' + AppendixLine("Фото 2", {jpg}));
    EXPECT_TRUE(photos.firstChildElement(QStringLiteral("Appendix")).isNull());
}

TEST_F(AppliedFiles, BoundaryPlanSchemesAndAppendixValidate) {
    const QString plotting = Source(QStringLiteral("geo.pdf"));
    const QString diagram = Source(QStringLiteral("diag.pdf"));
    const QString nodal = Source(QStringLiteral("nodal.pdf"));
    const QString appendix = Source(QStringLiteral("app.pdf"));
    Servis::project().strNodalPointSchemes = nodal + S("\tн1");
    Skeleton mp(QStringLiteral("mp08-formed"));
    mp.Write(QStringLiteral("SchemeGeodesicPlotting"), [&](const XmlNode& root) {
        context_.AddScheme(root, plotting, QStringLiteral("SchemeGeodesicPlotting"), QStringLiteral("geo"),
                           S("схемы геодезических построений"), false, false, false);
    });
    mp.Write(QStringLiteral("DiagramParcelsSubParcels"), [&](const XmlNode& root) {
        context_.AddScheme(root, diagram, QStringLiteral("DiagramParcelsSubParcels"), QStringLiteral("diag"),
                           S("чертежа"), false, true, true);
    });
    mp.Write(QStringLiteral("NodalPointSchemes"), [&](const XmlNode& root) { context_.NodalPointSchemes(root); });
    mp.Write(QStringLiteral("Appendix"),
             [&](const XmlNode& root) { context_.AddAppendix(root, AppendixLine("Приложение", {appendix})); });
    QString reason;
    EXPECT_TRUE(mp.Valid(registry_testing::kMp08, &reason)) << reason.toStdString();
    EXPECT_EQ(mp.Value(QStringLiteral("SchemeGeodesicPlotting/@Name")), S("App\\geo.pdf"));
    EXPECT_EQ(mp.Value(QStringLiteral("NodalPointSchemes/NodalPointScheme/AppliedFile/@Name")), S("App\\nodal1.pdf"));
    EXPECT_EQ(mp.Value(QStringLiteral("Appendix/AppliedFiles/AppliedFile/@Name")), S("App\\doc1.pdf"));
    EXPECT_TRUE(context_.strZamech.isEmpty()) << context_.strZamech.toStdString();
}
