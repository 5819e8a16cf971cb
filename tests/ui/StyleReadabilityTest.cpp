// Every shipped style on a real main window: the tool bar's glyph icons, the
// progress window's status and speed colours, the spin box arrows and the
// file dialog's navigation icons can be seen. With VEXLOR_GRAB_DIR set, the
// windows of a finished run are saved there for a person to look at.
#include "common/FileListFixtures.h"
#include "common/MainWindowFixtures.h"
#include "common/PictureContrast.h"

#include "filelist/FileListColumns.h"
#include "filelist/FileListModel.h"
#include "filelist/RowStatus.h"
#include "run/ErrorLog.h"
#include "run/ProgressScan.h"
#include "ui/app/SecondaryWindows.h"
#include "ui/controls/StackedProgressBar.h"
#include "ui/filelist/FileGrid.h"
#include "ui/run/FormErrors.h"
#include "ui/run/FormProgress.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <string>
#include <vector>

using namespace FileList;
using namespace FileListFixtures;

namespace {

// "Windows" (the platform look) and every style sheet the program ships.
std::vector<std::string> ShippedStyles()
{
    std::vector<std::string> names {"Windows"};
    const QDir dir(QStringLiteral(VEXLOR_SOURCE_DIR "/styles"));
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name))
        names.push_back(f.completeBaseName().toStdString());
    return names;
}

// The rectangle of a child in its window's picture.
QRect AreaOf(const QWidget* w, const QRect& r)
{
    return QRect(w->mapTo(w->window(), r.topLeft()), r.size());
}

// The bounding box of the pixels of area that differ clearly from its most
// common colour (an icon on its button).
QRect InkBox(const QImage& image, const QRect& area)
{
    QRgb back = 0;
    TextContrast(image, area, &back);
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (ContrastRatio(PixelValue(image.pixel(x, y)), PixelValue(back)) > 1.3)
                box |= QRect(x, y, 1, 1);
    return box;
}

class StyleReadabilityTest : public TMainWindowTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        m_Form.reset();
        m_Core.reset();
        ASSERT_TRUE(CopyFolder(QStringLiteral(VEXLOR_SOURCE_DIR "/styles"), m_AppDir.path() + "/styles"));
        ASSERT_TRUE(CopyFolder(QStringLiteral(VEXLOR_SOURCE_DIR "/lang"), m_AppDir.path() + "/lang"));
        StartCore();
        m_Form->resize(1100, 700);
        ShowAndActivate();
        ASSERT_TRUE(m_Core->Styles().Names().contains(Style()));
        m_Core->SetStyle(Style());
        QCoreApplication::processEvents();
    }
    QString Style() const { return QString::fromStdString(GetParam()); }
    QString GrabDir() const { return qEnvironmentVariable("VEXLOR_GRAB_DIR"); }
    void Save(QWidget* w, const QString& what) const
    {
        if (!GrabDir().isEmpty())
            w->grab().save(QDir(GrabDir()).filePath(QStringLiteral("%1-%2.png").arg(what, Style())));
    }

    // Three rows that a run has handled: converted, failed, skipped.
    void AddHandledRows()
    {
        m_Core->Model().SetAnalyzer(FakeAnalyzer(TFakeMedia(), std::make_shared<TAnalyzerCalls>()));
        for (const char* name : {"done.mkv", "failed.mkv", "skipped.mkv"})
            m_Core->Model().AddToList(m_Tree.File(QString::fromLatin1(name), QByteArray(4096, 'x')), true);
        TFileListModel& model = m_Core->Model();
        model.SetStatus(0, Lang().Main.Done);
        model.SetStatusInt(0, int(TRowStatus::Done));
        model.SetStatus(1, Lang().Main.OutputCheckFailed);
        model.SetStatusInt(1, int(TRowStatus::CheckFailed));
        model.SetStatusReason(1, QStringLiteral("expected 1 audio stream, found none"));
        model.SetStatus(2, Lang().Main.Skipped);
        model.SetStatusInt(2, int(TRowStatus::Skipped));
        QCoreApplication::processEvents();
    }

    TTempTree m_Tree;
};

TEST_P(StyleReadabilityTest, ConvertIconStandsOutFromTheToolBar)
{
    auto* toolBar = m_Form->findChild<QToolBar*>(QStringLiteral("tbMain"));
    ASSERT_NE(toolBar, nullptr);
    auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(m_Form->Action(TMainAction::Convert)));
    ASSERT_NE(button, nullptr);
    const QImage image = m_Form->grab().toImage();
    // The icon sits at the button's left, before its caption.
    const QRect icon = AreaOf(button, QRect(0, 0, toolBar->iconSize().width() + 6, button->height()));
    QRgb back = 0, ink = 0;
    const double contrast = TextContrast(image, icon, &back, &ink);
    EXPECT_GE(contrast, 3.0) << std::hex << ink << " on " << back;
    // That background is the tool bar's own.
    QRgb bar = 0;
    TextContrast(image, AreaOf(toolBar, QRect(0, 1, toolBar->width(), 1)), &bar);
    EXPECT_LT(ContrastRatio(PixelValue(back), PixelValue(bar)), 1.2) << std::hex << back << " / " << bar;
    Save(m_Form.get(), QStringLiteral("toolbar"));
}

TEST_P(StyleReadabilityTest, ProgressColoursAreReadableOnTheProgressWindow)
{
    TFormProgress* w = m_Form->ProgressWindow();
    w->show();
    TProgressSnapshot snap;
    snap.Percent = 64;  // the percentage sits on the fill's edge
    snap.StatusText = QStringLiteral("Converting file: 1 / 3");
    snap.bSpeedFound = true;
    snap.SpeedText = QStringLiteral("2.41x");
    TRunFileInfo file;
    file.FileNo = 1;
    file.CheckedCount = 3;
    w->Progress(snap, file);
    const QImage image = w->grab().toImage();
    // The background behind the value labels, where no text is drawn.
    const QLabel* speed = w->SpeedLabel();
    const QRgb back = image.pixel(AreaOf(speed, speed->rect()).topRight() + QPoint(-1, 0));
    const auto readable = [&](const QColor& text) { return ContrastRatio(PixelValue(text.rgb()), PixelValue(back)); };
    EXPECT_GE(readable(speed->palette().color(QPalette::WindowText)), 4.5) << "speed";
    for (TRunStatusKind kind : {TRunStatusKind::OK, TRunStatusKind::Warning, TRunStatusKind::Error}) {
        w->StatusText(QStringLiteral("Status"), kind);
        const QColor c = w->StatusLabel()->palette().color(QPalette::WindowText);
        EXPECT_GE(readable(c), 4.5) << "kind " << int(kind) << " " << c.name().toStdString();
    }
    // The bar's percentage, over its fill and over its empty part.
    TStackedProgressBar* bar = w->ProgressBar();
    const QImage barImage = bar->grab().toImage();
    const QRgb fill = barImage.pixel(bar->width() * snap.Percent / 400, bar->height() / 2);
    const QRgb empty = barImage.pixel(bar->width() - 4, bar->height() / 2);
    const TStackedProgressBarColors& colours = bar->Colors();
    EXPECT_GE(ContrastRatio(PixelValue(colours.LevelFont[size_t(bar->Level())].rgb()), PixelValue(fill)), 4.5);
    EXPECT_GE(ContrastRatio(PixelValue(colours.Font.rgb()), PixelValue(empty)), 4.5);
    // The colours of the three are told apart.
    w->StatusText(QStringLiteral("Status"), TRunStatusKind::OK);
    const QColor ok = w->StatusLabel()->palette().color(QPalette::WindowText);
    w->StatusText(QStringLiteral("Status"), TRunStatusKind::Error);
    EXPECT_NE(ok, w->StatusLabel()->palette().color(QPalette::WindowText));
    w->hide();
}

// At its minimum a spin box's down arrow is dimmed, not gone; the up arrow
// is plain to see.
TEST_P(StyleReadabilityTest, SpinBoxesShowBothArrows)
{
    QWidget box;
    auto* spin = new QSpinBox(&box);
    spin->setRange(0, 5000);
    spin->setValue(0);
    spin->setGeometry(4, 4, 90, 24);
    box.resize(98, 32);
    box.show();
    QCoreApplication::processEvents();
    QStyleOptionSpinBox opt;
    opt.initFrom(spin);
    opt.buttonSymbols = spin->buttonSymbols();
    opt.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
    opt.frame = spin->hasFrame();
    const QRect up = spin->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxUp, spin);
    const QRect down = spin->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxDown, spin);
    ASSERT_FALSE(up.isEmpty());
    ASSERT_FALSE(down.isEmpty());
    const QImage image = spin->grab().toImage();
    QRgb back = 0, ink = 0;
    // Inside the button's borders: the face and its arrow.
    EXPECT_GE(TextContrast(image, up.adjusted(2, 2, -2, 0), &back, &ink), 3.0) << std::hex << ink << " on " << back;
    EXPECT_GE(TextContrast(image, down.adjusted(2, 0, -2, -2), &back, &ink), 1.8) << std::hex << ink << " on " << back;
    Save(&box, QStringLiteral("spinbox"));
}

TEST_P(StyleReadabilityTest, FileDialogNavigationIconsKeepTheirSize)
{
    QFileDialog dialog(m_Form.get());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDirectory(m_AppDir.path());
    dialog.resize(700, 450);
    dialog.show();
    QCoreApplication::processEvents();
    const QImage image = dialog.grab().toImage();
    for (const char* name : {"toParentButton", "newFolderButton", "listModeButton", "detailModeButton"}) {
        auto* button = dialog.findChild<QToolButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        // Inside the button's border: the icon alone.
        const QRect ink = InkBox(image, AreaOf(button, button->rect().adjusted(2, 2, -2, -2)));
        EXPECT_GE(std::max(ink.width(), ink.height()), 13) << name;
    }
    Save(&dialog, QStringLiteral("filedialog"));
}

// After a run with a converted, a failed and a skipped row: each Status cell
// shows its mark and text in a colour that stands out from the row. With
// VEXLOR_GRAB_DIR the windows of that moment are saved for a person to look
// at, in English and, for the dark style, in Polish.
TEST_P(StyleReadabilityTest, HandledRowsStandOutAndFinishedRunPictures)
{
    AddHandledRows();
    QTableView* view = m_Form->Grid()->View();
    view->setColumnWidth(colStatus, 110);
    QCoreApplication::processEvents();
    const QImage main = m_Form->grab().toImage();
    QRgb inks[3] = {};
    for (int row = 0; row < 3; ++row) {
        const QRect cell = view->visualRect(view->model()->index(row, colStatus)).adjusted(1, 1, -1, -1);
        QRgb back = 0;
        EXPECT_GE(TextContrast(main, AreaOf(view->viewport(), cell), &back, &inks[row]), 4.5)
            << "row " << row << std::hex << " " << inks[row] << " on " << back;
    }
    // Done, failed and skipped rows do not look alike.
    EXPECT_NE(inks[0], inks[1]);
    EXPECT_NE(inks[1], inks[2]);
    EXPECT_NE(inks[0], inks[2]);
    TFormProgress* progress = m_Form->ProgressWindow();
    progress->show();
    TProgressSnapshot snap;
    snap.Percent = 64;
    snap.StatusText = QStringLiteral("Converting file: 2 / 3  ::::  Complete: 64 %");
    snap.bSpeedFound = snap.bSizeFound = snap.bBitrateFound = snap.bTimeFound = true;
    snap.SpeedText = QStringLiteral("2.41x");
    snap.SizeText = QStringLiteral("12.5 MB");
    snap.BitrateText = QStringLiteral("1638.4 kbits/s");
    snap.TimeLabel = QStringLiteral("00:01:04.00 / 00:01:40");
    progress->Progress(snap, TRunFileInfo {});
    TFormErrors* errors = m_Form->ErrorWindow();
    m_Core->ErrorLog().AddErrorRecord(QStringLiteral("File no 2 \"") + m_Tree.Root()
            + QStringLiteral("/a folder with a rather long name/and another "
                             "one below it/failed.mkv\" was converted, but the output does not match what was asked "
                             "for:\r\nexpected 1 audio stream, found none"),
        1);
    errors->show();
    for (const bool polish : {false, true}) {
        if (polish && Style() != QLatin1String("TabletDark"))
            break;
        if (polish)
            m_Core->SetLanguage(QStringLiteral("Polish.ini"));
        QCoreApplication::processEvents();
        const QString suffix = polish ? QStringLiteral("-Polish") : QString();
        Save(m_Form.get(), QStringLiteral("run-main") + suffix);
        Save(progress, QStringLiteral("run-progress") + suffix);
        Save(errors, QStringLiteral("run-errors") + suffix);
    }
    progress->StatusText(Lang().Main.OutputCheckFailed, TRunStatusKind::Error);
    Save(progress, QStringLiteral("run-progress-error"));
}

INSTANTIATE_TEST_SUITE_P(Shipped, StyleReadabilityTest, ::testing::ValuesIn(ShippedStyles()),
    [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
