// The document list editor: its contexts, the list commands, the fields and the kind list.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "common/project_facts.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/grid/grid_control.h"
#include "records_test_support.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/records/document_contexts.h"

using namespace records_testing;
using testing_support::ScopedScriptedUi;

namespace {

QStringList Names() {
    QStringList out;
    for (const auto& d : frmDocument::data().collDocuments) out << d->strName;
    return out;
}

QList<int> SelectedRows(const frmDocument& f) {
    QList<int> rows;
    for (int r = 0; r < f.lstDocuments->count(); ++r)
        if (f.lstDocuments->item(r)->isSelected()) rows << r;
    return rows;
}

void Select(frmDocument& f, QList<int> rows) {
    f.lstDocuments->clearSelection();
    for (int r : rows) f.lstDocuments->item(r)->setSelected(true);
}

}  // namespace

// Every context: single or list, the locks of the single ones, where the documents come from,
// where fraTxt shows, and where OK puts the edited documents.
TEST(DocumentEditor, OneTableOverTheContexts) {
    testing_support::TempHome home;
    ModifiedMain main;
    SetKinds();
    enum Source { Project, Request, Text, Given };
    const struct Case {
        quint8 status;
        bool single;
        bool fraTxt;
        Source source;
    } cases[] = {
        {0, false, true, Project}, {1, true, false, Given},  {2, false, false, Text},  {3, true, true, Given},
        {4, true, true, Given},    {5, true, true, Given},   {6, true, false, Given},  {7, false, false, Request},
        {8, false, false, Text},   {9, false, true, Project}, {10, true, false, Given}, {11, true, false, Given},
        {12, true, false, Text},   {13, true, false, Text},  {14, false, true, Text},  {15, false, true, Text},
        {20, true, false, Text},   {21, true, false, Text},  {31, false, false, Text},
    };
    const QString shownName[] = {S("исх"), S("запрос"), S("текст"), S("дан")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        ScopedScriptedUi ui;
        Servis::project().strDocuments = Lines({S("исх")});
        Servis::project().strDocumentsDop = Lines({S("запрос")});
        frmDocument::Data& d = frmDocument::data();
        d.strDocumentsCurrent = Lines({S("текст")});
        d.collDocuments = {Doc(S("дан"))};
        main.modified = false;
        if (c.status == 7) ui->ExpectMessage(S("Не прикреплен образ у некоторых документов"));
        OpenDocumentEditor(c.status, [&](frmDocument& f) {
            EXPECT_EQ(frmDocument::IsStatusSingle(), c.single);
            for (QWidget* w : {static_cast<QWidget*>(f.lstDocuments), static_cast<QWidget*>(f.cmdAdd),
                               static_cast<QWidget*>(f.cmdUp), static_cast<QWidget*>(f.cmdDown)})
                EXPECT_EQ(w->isEnabled(), !c.single) << w->objectName().toStdString();
            EXPECT_EQ(f.fraTxt->isVisibleTo(&f), c.fraTxt);
            EXPECT_EQ(f.txtName->text(), shownName[c.source]);
            f.txtName->setText(S("новое"));
            f.cmdPrinat_Click();
        });
        EXPECT_TRUE(d.IsOk);
        EXPECT_TRUE(main.modified);
        const QString edited = Lines({S("новое")});
        if (c.single) {
            EXPECT_EQ(d.bytStatus, 101);
            ASSERT_EQ(d.collDocuments.Count(), 1);
            EXPECT_EQ(d.collDocuments.Item(1)->strName, S("новое"));
            EXPECT_TRUE(d.strDocumentsCurrent.contains(S("новое")));
        } else if (c.source == Project) {
            EXPECT_EQ(Servis::project().strDocuments, edited);
        } else if (c.source == Request) {
            EXPECT_EQ(Servis::project().strDocumentsDop, edited);
        } else {
            EXPECT_EQ(d.strDocumentsCurrent, edited);
        }
    }
}

// The file types of the images: fixed by two contexts, else by the project; the facts of the
// project dialog, when it installed them, override the stored type.
TEST(DocumentEditor, ImageFileTypesByContextAndProject) {
    testing_support::TempHome home;
    const QString building = S("*.pdf;*.sig;*.xml;*.zip;*.dxf;*.rvt;*.pln;*.skp");
    const struct Case {
        quint8 status, type, tipTP, versionTP;
        QString filter;
    } cases[] = {
        {31, 1, 4, 2, S("*.pdf;*.sig")},
        {7, 1, 4, 2, S("*.tif;*.tiff;*.jpg;*.pdf;*.zip")},
        {0, 1, 4, 2, S("*.pdf;*.sig;*.xml;*.zip")},
        {0, 1, 5, 2, S("*.pdf;*.sig;*.xml;*.zip")},
        {15, 1, 5, 2, building},
        {0, 1, 0, 2, building},
        {0, 1, 0, 1, S("*.pdf;*.jpg;*.sig")},
        {0, 0, 0, 0, S("*.pdf;*.sig;*.zip;*.xml")},
        {0, 4, 0, 0, S("*.pdf;*.sig;*.zip;*.xml")},
        {0, 2, 0, 2, S("*.pdf;*.sig")},
    };
    for (const Case& c : cases) {
        Servis::project().bytProjectType = c.type;
        Servis::project().bytTipTP = c.tipTP;
        Servis::settings().bytVersionSchemaTP = c.versionTP;
        EXPECT_EQ(Records::ImageFilter(c.status, Servis::CurrentProjectFacts()), c.filter) << int(c.status) << "/" << int(c.type);
    }
    // A newest-schema technical plan of premises, in the window: its filter and the required date.
    Servis::project().bytProjectType = 1;
    Servis::project().bytTipTP = 4;
    Servis::settings().bytVersionSchemaTP = 2;
    frmDocument::data().strDocumentsCurrent.clear();
    OpenDocumentEditor(2, [](frmDocument& f) {
        EXPECT_EQ(f.tavFGimage->Filter(), S("*.pdf;*.sig;*.xml;*.zip"));
        EXPECT_TRUE(f.lblDate1->text().endsWith(u'*'));
        f.cmdClose_Click();
    });
    Servis::SetProjectFactsProvider([] {
        Servis::ProjectFacts chosen;
        chosen.bytProjectType = 2;
        return chosen;
    });
    OpenDocumentEditor(2, [](frmDocument& f) {
        EXPECT_EQ(f.tavFGimage->Filter(), S("*.pdf;*.sig"));
        f.cmdClose_Click();
    });
    Servis::SetProjectFactsProvider(nullptr);
}

// Up and down move every selected line with its document and keep the selection; a selection
// touching the edge moves nothing.
TEST(DocumentEditor, UpAndDownMoveTheSelectedLines) {
    testing_support::TempHome home;
    SetKinds();
    frmDocument::data().strDocumentsCurrent = Lines({S("1"), S("2"), S("3"), S("4"), S("5")});
    OpenDocumentEditor(2, [](frmDocument& f) {
        Select(f, {1, 3});
        f.cmdUp_Click();
        EXPECT_EQ(Names(), (QStringList{S("2"), S("1"), S("4"), S("3"), S("5")}));
        EXPECT_EQ(SelectedRows(f), (QList<int>{0, 2}));
        EXPECT_TRUE(f.lstDocuments->item(0)->text().endsWith(S(". 2")));
        f.cmdUp_Click();
        EXPECT_EQ(Names(), (QStringList{S("2"), S("1"), S("4"), S("3"), S("5")})) << "line 1 is selected";
        Select(f, {2, 4});
        f.cmdDown_Click();
        EXPECT_EQ(Names(), (QStringList{S("2"), S("1"), S("4"), S("3"), S("5")})) << "the last line is selected";
        Select(f, {2});
        f.cmdDown_Click();
        EXPECT_EQ(Names(), (QStringList{S("2"), S("1"), S("3"), S("4"), S("5")}));
        EXPECT_EQ(f.txtName->text(), S("4")) << "the one selected document's fields are shown";
        f.cmdPrinat_Click();
    });
    EXPECT_EQ(frmDocument::data().strDocumentsCurrent, Lines({S("2"), S("1"), S("3"), S("4"), S("5")}));
}

// An empty list: nothing to edit, the four list buttons off, OK writes the empty text. A single
// context whose document is deleted: OK leaves an empty collection, "" and 101. Deleting asks
// first; without a current line it says so.
TEST(DocumentEditor, EmptyListsAndDeletingTheSingleDocument) {
    testing_support::TempHome home;
    SetKinds();
    ScopedScriptedUi ui;
    frmDocument::Data& d = frmDocument::data();
    d.strDocumentsCurrent.clear();
    OpenDocumentEditor(8, [](frmDocument& f) {
        EXPECT_FALSE(f.fraDoc->isEnabled());
        EXPECT_FALSE(f.txtName->isEnabled());
        for (QPushButton* b : {f.cmdDel, f.cmdUp, f.cmdDown, f.cmdSave}) EXPECT_FALSE(b->isEnabled());
        f.cmdPrinat_Click();
    });
    EXPECT_EQ(d.strDocumentsCurrent, QString());

    d.collDocuments = {Doc(S("акт"))};
    OpenDocumentEditor(3, [&](frmDocument& f) {
        ui->ExpectMessage(S("Удалить выбранные документы?"), platform::vbNo);
        f.cmdDel_Click();
        EXPECT_EQ(d.collDocuments.Count(), 1);
        ui->ExpectMessage(S("Удалить выбранные документы?"), platform::vbYes);
        f.cmdDel_Click();
        EXPECT_EQ(f.lstDocuments->count(), 0);
        ui->ExpectMessage(S("Выберите документ"));
        f.cmdDel_Click();
        f.cmdPrinat_Click();
    });
    EXPECT_EQ(d.collDocuments.Count(), 0);
    EXPECT_EQ(d.strDocumentsCurrent, QString());
    EXPECT_EQ(d.bytStatus, 101);
}

// Cancel in the list contexts read as text gives the opener back exactly what it passed.
TEST(DocumentEditor, CancelGivesBackTheTextPassed) {
    testing_support::TempHome home;
    SetKinds();
    const QString given = Lines({S("а"), S("б")});
    for (quint8 status : {8, 14, 15, 31}) {
        frmDocument::data().strDocumentsCurrent = given;
        OpenDocumentEditor(status, [](frmDocument& f) {
            f.txtName->setText(S("изменено"));
            f.cmdAdd_Click();
            f.cmdClose_Click();
        });
        EXPECT_EQ(frmDocument::data().strDocumentsCurrent, given) << int(status);
        EXPECT_FALSE(frmDocument::data().IsOk);
    }
}

// A filter lists only its kinds, the kind chosen stores its own code, and the next opening lists
// every kind again.
TEST(DocumentEditor, FilteredKindsStoreTheChosenKindsCode) {
    testing_support::TempHome home;
    SetKinds();
    frmDocument::Data& d = frmDocument::data();
    d.collDocuments = {Doc(S("паспорт"), S("008001001000"))};
    d.strFilter = S("0080010");
    OpenDocumentEditor(1, [](frmDocument& f) {
        ASSERT_EQ(f.cboCode->count(), 2);
        EXPECT_EQ(f.cboCode->currentText(), S("Паспорт гражданина РФ"));
        f.cboCode->setCurrentIndex(1);
        f.cboCode_Click();
        EXPECT_EQ(f.cboCode->toolTip(), S("Загранпаспорт"));
        f.cmdPrinat_Click();
    });
    EXPECT_EQ(d.collDocuments.Item(1)->strCode, S("008001002000"));
    EXPECT_TRUE(d.strFilter.isEmpty());
    OpenDocumentEditor(1, [](frmDocument& f) {
        EXPECT_EQ(f.cboCode->count(), 4);
        EXPECT_EQ(f.cboCode->currentIndex(), 2);
        f.cmdClose_Click();
    });
}

// A code the dictionary lacks is shown as itself and survives edits of the other fields; it
// changes only when the user picks a kind.
TEST(DocumentEditor, AnUnknownKindCodeSurvivesEdits) {
    testing_support::TempHome home;
    SetKinds();
    frmDocument::data().strDocumentsCurrent = Lines({S("старый")}).replace(S("558502029900"), S("555000000001"));
    OpenDocumentEditor(2, [](frmDocument& f) {
        EXPECT_EQ(f.cboCode->currentText(), S("555000000001 (нет в классификаторе)"));
        f.txtNumber->setText(S("17"));
        EXPECT_EQ(frmDocument::data().collDocuments.Item(1)->strCode, S("555000000001"));
        EXPECT_EQ(frmDocument::data().collDocuments.Item(1)->strNumber, S("17"));
        f.cboCode->setCurrentIndex(3);
        f.cboCode_Click();
        EXPECT_EQ(frmDocument::data().collDocuments.Item(1)->strCode, S("558401000000"));
        f.cmdClose_Click();
    });
}

// Context 0 of a map-plan shows the publication field and names the declaration box after the
// zone or boundary document.
TEST(DocumentEditor, MapPlanSourceDocumentsShowThePublication) {
    testing_support::TempHome home;
    SetKinds();
    Servis::project().bytProjectType = 3;
    Servis::project().strDocuments = Lines({S("постановление")});
    for (const auto& [kind, tag] : {std::pair{quint8(1), S("ZoneToGKN")}, std::pair{quint8(5), S("BoundToGKN")}}) {
        Servis::project().bytObjectKP = kind;
        const QString tagText = tag;  // a structured binding is no variable a lambda may capture
        OpenDocumentEditor(0, [&](frmDocument& f) {
            EXPECT_TRUE(f.txtRegister->isVisibleTo(&f));
            EXPECT_TRUE(f.lblRegister->isVisibleTo(&f));
            EXPECT_TRUE(f.chkToDeclaration->isVisibleTo(&f));
            EXPECT_EQ(f.chkToDeclaration->text(), S("Использовать в ") + tagText);
            EXPECT_TRUE(f.lblIssueOrgan->text().endsWith(u'*'));
            f.cmdClose_Click();
        });
    }
    Servis::project().bytProjectType = 0;
    OpenDocumentEditor(0, [&](frmDocument& f) {
        EXPECT_FALSE(f.txtRegister->isVisibleTo(&f));
        EXPECT_FALSE(f.chkToDeclaration->isVisibleTo(&f));
        EXPECT_FALSE(f.txtForm->isVisibleTo(&f));
        EXPECT_TRUE(f.fraKart->isVisibleTo(&f));
        f.cmdClose_Click();
    });
}

// Leaving the image grid stores the files without touching the list line; a path with a list
// separator is refused, also when dropped.
TEST(DocumentEditor, LeavingTheImageGridStoresTheFiles) {
    testing_support::TempHome home;
    SetKinds();
    ScopedScriptedUi ui;
    frmDocument::data().strDocumentsCurrent = Lines({S("план")});
    OpenDocumentEditor(2, [&](frmDocument& f) {
        f.lstDocuments->item(0)->setText(S("как было"));
        f.tavFGimage->TextMatrix(0, 1, S("/x/a.pdf"));
        f.tavFGimage_LostFocus();
        EXPECT_EQ(frmDocument::data().collDocuments.Item(1)->strImage, S("/x/a.pdf"));
        EXPECT_EQ(f.lstDocuments->item(0)->text(), S("как было"));
        ui->ExpectMessage(S("Путь к файлу содержит некорректный символ: |"));
        f.tavFGimage->OLEDragDrop({S("/x/a|b.pdf")});
        f.tavFGimage_LostFocus();
        EXPECT_EQ(frmDocument::data().collDocuments.Item(1)->strImage, S("/x/a.pdf"));
        f.txtSeries->setText(S("АБ"));
        EXPECT_NE(f.lstDocuments->item(0)->text(), S("как было")) << "the next field change renews the line";
        f.cmdPrinat_Click();
    });
    EXPECT_TRUE(frmDocument::data().strDocumentsCurrent.contains(S("/x/a.pdf")));
}

// Context 7: a document without images is reported, the window still closes and the list is
// written to the request documents.
TEST(DocumentEditor, RequestDocumentsWithoutImagesAreReported) {
    testing_support::TempHome home;
    SetKinds();
    ScopedScriptedUi ui;
    Servis::project().strDocumentsDop = Lines({S("заявление")});
    ui->ExpectMessage(S("Не прикреплен образ у некоторых документов"));
    const int result = OpenDocumentEditor(7, [](frmDocument& f) {
        f.cmdAdd_Click();
        f.txtName->setText(S("доверенность"));
        f.cmdPrinat_Click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(Servis::project().strDocumentsDop, Lines({S("заявление"), S("доверенность")}));
}

// Context 7 with images on some documents: the report is given while any document lacks one, and
// only then; the list is written either way.
TEST(DocumentEditor, RequestDocumentsReportedWhileAnyLacksAnImage) {
    testing_support::TempHome home;
    SetKinds();
    const struct Case {
        int withImage;  // of three documents, the first ones
        bool reported;
    } cases[] = {{2, true}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withImage);
        ScopedScriptedUi ui;
        QStringList lines;
        for (int i = 1; i <= 3; ++i) {
            const auto d = Doc(S("документ %1").arg(i));
            if (i <= c.withImage) d->strImage = S("/x/%1.pdf").arg(i);
            lines << d->Save();
        }
        Servis::project().strDocumentsDop = lines.join(u'\r');
        if (c.reported) ui->ExpectMessage(S("Не прикреплен образ у некоторых документов"));
        EXPECT_EQ(OpenDocumentEditor(7, [](frmDocument& f) { f.cmdPrinat_Click(); }), QDialog::Accepted);
        EXPECT_EQ(Servis::project().strDocumentsDop, lines.join(u'\r'));
    }
}
