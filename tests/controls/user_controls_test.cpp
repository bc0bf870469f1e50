#include <gtest/gtest.h>

#include <QFont>

#include "common/error.h"
#include "controls/user_controls.h"
#include "support/errors.h"
#include "support/fake_printers.h"
#include "support/scripted_ui.h"
#include "support/viewer_spy.h"

namespace {

// Answers the file dialogs with given files and keeps the last request.
class RecordingUi : public testing_support::ScriptedUi {
public:
    platform::FileDialogRequest last;
    QStringList reply;
    platform::FileDialogResult openFile(const platform::FileDialogRequest& r) override {
        last = r;
        return {reply, r.filterIndex};
    }
    platform::FileDialogResult saveFile(const platform::FileDialogRequest& r) override {
        last = r;
        return {reply, r.filterIndex};
    }
};

QStringList items(const std::shared_ptr<OrderedCollection<QString>>& c) { return c ? c->values() : QStringList(); }

}  // namespace

TEST(UserControls, OpenDialogTakesTheFilterListAndGivesPathsAndTitles) {
    auto owned = std::make_unique<RecordingUi>();
    RecordingUi* ui = owned.get();
    auto previous = platform::setUi(std::move(owned));

    UserControls dlg;
    dlg.Filter = QStringLiteral("Проекты (*.tv3)|*.tv3|Образы документов (*.pdf;*.sig)|*.pdf;*.sig|Текст|*.txt|");
    dlg.FilterIndex = 2;
    dlg.InitialDir = QStringLiteral("/data");
    dlg.DialogTitle = QStringLiteral("Открыть проект");
    ui->reply = {QStringLiteral("/data/a.tv3"), QStringLiteral("/data/b.tv3")};
    dlg.ShowOpen();
    EXPECT_EQ(ui->last.filters, (QStringList{QStringLiteral("Проекты (*.tv3)"),
                                             QStringLiteral("Образы документов (*.pdf *.sig)"),
                                             QStringLiteral("Текст (*.txt)")}));
    EXPECT_EQ(ui->last.filterIndex, 2);
    EXPECT_EQ(ui->last.initialDir, QStringLiteral("/data"));
    EXPECT_EQ(ui->last.title, QStringLiteral("Открыть проект"));
    EXPECT_FALSE(ui->last.multiSelect);
    // without MultiSelect only the chosen file counts
    EXPECT_EQ(items(dlg.cFileName), QStringList{QStringLiteral("/data/a.tv3")});
    EXPECT_EQ(items(dlg.cFileTitle), QStringList{QStringLiteral("a.tv3")});
    EXPECT_EQ(dlg.Filter.count(u'|'), 6);  // the property keeps its own form

    dlg.MultiSelect = true;
    dlg.ShowOpen();
    EXPECT_TRUE(ui->last.multiSelect);
    EXPECT_EQ(items(dlg.cFileName), ui->reply);
    EXPECT_EQ(items(dlg.cFileTitle), (QStringList{QStringLiteral("a.tv3"), QStringLiteral("b.tv3")}));

    ui->reply = {QStringLiteral("/out/report")};
    dlg.ShowSave(QStringLiteral("XML"));
    EXPECT_EQ(ui->last.defaultSuffix, QStringLiteral("XML"));
    EXPECT_EQ(items(dlg.cFileName), QStringList{QStringLiteral("/out/report")});
    platform::setUi(std::move(previous));
}

// The help file goes to the desktop's viewer; without one the engineer is told where it is.
TEST(UserControls, HelpOpensInTheViewerOrSaysWhereItIs) {
    UserControls dlg;
    const QString help = QStringLiteral("/opt/vemora/Help/index.html");
    {
        testing_support::ViewerSpy viewer;
        dlg.ShowHelp(help);
        EXPECT_EQ(viewer.files(), QStringList{help});
    }
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Справка: /opt/vemora/Help/index.html\nНе найдена программа для его просмотра."));
    dlg.ShowHelp(help);
    EXPECT_EQ(ui->pending(), 0);
}

TEST(UserControls, CancelRaises32755OnlyWhenAskedAndKeepsEarlierResults) {
    testing_support::ScopedScriptedUi ui;
    UserControls dlg;
    ui->ExpectOpenFile({QStringLiteral("/data/a.tv3")});
    dlg.ShowOpen();
    ui->ExpectOpenFile({});
    dlg.ShowOpen();  // quiet cancel
    EXPECT_EQ(items(dlg.cFileName), QStringList{QStringLiteral("/data/a.tv3")});

    dlg.CancelError = true;
    for (int kind = 0; kind < 4; ++kind) {
        try {
            switch (kind) {
                case 0: ui->ExpectOpenFile({}); dlg.ShowOpen(); break;
                case 1: ui->ExpectSaveFile(QString()); dlg.ShowSave(); break;
                case 2: ui->ExpectFont(std::nullopt); dlg.ShowFont(); break;
                case 3: ui->ExpectColor(std::nullopt); dlg.ShowColor(255); break;
            }
            ADD_FAILURE() << "no cancel error for dialog " << kind;
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), Err::Cancel);
            EXPECT_EQ(e.description(), QStringLiteral("Cancel was selected."));
        }
    }
    EXPECT_EQ(items(dlg.cFileName), QStringList{QStringLiteral("/data/a.tv3")});
}

TEST(UserControls, DefaultNameLongerThanTheBufferIsRefusedBeforeTheDialog) {
    testing_support::ScopedScriptedUi ui;
    UserControls dlg;
    dlg.DefaultFilename = QString(261, u'a');
    EXPECT_THROW(dlg.ShowOpen(), AppError);
    EXPECT_THROW(dlg.ShowSave(), AppError);
    dlg.MultiSelect = true;
    ui->ExpectOpenFile({QStringLiteral("/x")});
    dlg.ShowOpen();
    EXPECT_TRUE(ui->shown().size() == 1);
}

TEST(UserControls, FontDialogStartsFromAndWritesBackTheFontProperties) {
    testing_support::ScopedScriptedUi ui;
    UserControls dlg;
    dlg.setFontSize(1500);
    EXPECT_EQ(dlg.FontSize(), 1000);
    dlg.setFontSize(12);
    dlg.FontColor = 255;

    struct Case {
        int weight;
        double points;
        bool bold;
        int size;
    };
    for (const Case c : {Case{700, 14.5, true, 14}, Case{600, 15.5, false, 16}, Case{800, 9, false, 9}}) {
        QFont f(QStringLiteral("DejaVu Serif"));
        f.setWeight(QFont::Weight(c.weight));
        f.setPointSizeF(c.points);
        f.setItalic(true);
        ui->ExpectFont(f);
        dlg.ShowFont();
        EXPECT_EQ(dlg.FontName, QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(dlg.FontBold, c.bold) << c.weight;
        EXPECT_EQ(dlg.FontSize(), c.size) << c.points;  // halves to even
        EXPECT_TRUE(dlg.FontItalic);
        EXPECT_FALSE(dlg.FontUnderline);
        EXPECT_EQ(dlg.FontColor, 255);
    }
    ui->ExpectFont(std::nullopt);
    dlg.ShowFont();
    EXPECT_EQ(dlg.FontName, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(dlg.FontColor, 255);
    // The colour chosen beside the font comes back as the settings keep it.
    ui->ExpectFont(QFont(QStringLiteral("DejaVu Serif")), QColor(0x56, 0x34, 0x12));
    dlg.ShowFont();
    EXPECT_EQ(dlg.FontColor, 0x123456);
}

TEST(UserControls, ColourDialogAnswersTheColourAsTheSettingsKeepIt) {
    testing_support::ScopedScriptedUi ui;
    UserControls dlg;
    ui->ExpectColor(QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(dlg.ShowColor(255), std::optional<qint32>(0x563412));
    ui->ExpectColor(std::nullopt);
    EXPECT_EQ(dlg.ShowColor(255), std::nullopt);
}

TEST(UserControls, PropertyBagKeepsSevenSettings) {
    UserControls a;
    a.CancelError = true;
    a.MultiSelect = true;
    a.DefaultFilename = QStringLiteral("a.tv3");
    a.DialogTitle = QStringLiteral("Т");
    a.InitialDir = QStringLiteral("/d");
    a.Filter = QStringLiteral("Все файлы (*.*)|*.*|");
    a.FilterIndex = 3;
    UserControls::PropertyBag bag;
    a.WriteProperties(bag);
    EXPECT_EQ(bag.size(), 7u);
    UserControls b;
    b.ReadProperties(bag);
    EXPECT_TRUE(b.CancelError);
    EXPECT_TRUE(b.MultiSelect);
    EXPECT_EQ(b.Filter, a.Filter);
    EXPECT_EQ(b.FilterIndex, 3);
    bag.erase(QStringLiteral("FilterIndex"));
    bag.erase(QStringLiteral("CancelError"));
    b.ReadProperties(bag);
    EXPECT_EQ(b.FilterIndex, 1);
    EXPECT_FALSE(b.CancelError);
    EXPECT_EQ(b.DialogTitle, QStringLiteral("Т"));
}

TEST(UserControls, PageSetupAndPrinterDialogs) {
    testing_support::FakePrinters printers;
    auto* fake = &printers;
    testing_support::FakeQueue& q = fake->Add(QStringLiteral("Office"), {{QStringLiteral("A4"), 9, {2100, 2970}}, {QStringLiteral("Legal"), 5, {2159, 3556}}});
    q.duplex = false;
    UserControls dlg;
    dlg.CancelError = true;
    fake->onPageSetup = [](const platform::PageSetupChoice&) { return std::optional<platform::PageSetupChoice>(); };
    EXPECT_EQ(testing_support::ErrorOf([&] { dlg.ShowPageSetup(); }), 32755);
    dlg.CancelError = false;
    EXPECT_EQ(testing_support::ErrorOf([&] { dlg.ShowPageSetup(); }), 0);

    fake->onPrint = [](const platform::PrintChoice& start) {
        platform::PrintChoice answer = start;
        answer.DeviceName = QStringLiteral("office");
        answer.Copies = 3;
        answer.Duplex = 3;
        answer.Orientation = 2;
        answer.PaperSize = 5;
        return std::optional(answer);
    };
    dlg.ShowPrinter();
    const auto& p = platform::printer();
    EXPECT_EQ(p.DeviceName, QStringLiteral("Office"));
    EXPECT_EQ(p.Copies, 3);
    EXPECT_EQ(p.Duplex, 1);
    EXPECT_EQ(p.Orientation, 2);
    EXPECT_EQ(p.PaperSize, 5);
    fake->onPrint = [](const platform::PrintChoice&) { return std::optional<platform::PrintChoice>(); };
    dlg.CancelError = true;
    EXPECT_EQ(testing_support::ErrorOf([&] { dlg.ShowPrinter(); }), 32755);
    EXPECT_EQ(p.Copies, 3);
}
