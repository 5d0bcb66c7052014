#include "app/Form1.h"
#include "app/Form2.h"
#include "app/LoadImages.h"
#include "app/Wizard1.h"
#include "core/scene/PrimaryFrameSeries.h"
#include "core/scene/SceneDocument.h"
#include "core/scene/SceneState.h"
#include "designers/CropDesigner.h"
#include "designers/frmFormDesign.h"
#include "designers/frmFormDesignB.h"
#include "designers/frmFormDesignC.h"
#include "designers/frmFormDesignD.h"
#include "designers/frmFormDesignE.h"
#include "designers/frmFormDesignF.h"
#include "designers/frmFormDesignG.h"
#include "platform/Controls.h"
#include "platform/PictureBox.h"
#include "tests/support/FileWork.h"
#include "tests/support/program/Rendering.h"
#include "tests/support/program/ScriptedWindows.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class LoadImagesTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        startProgram();
    }

    // Writes frames `from` to `to` of <folder>/<stem>NNNN<ext>; returns frame 1's path.
    QString makeSeries(const QString &folder, const QString &stem, const QString &ext, int from = 1, int to = 7,
                       int width = 20, int height = 10)
    {
        const QString dir = tempPath(folder);
        QDir().mkpath(dir);
        for (int n = from; n <= to; ++n) {
            QImage frame(width, height, QImage::Format_RGB32);
            frame.fill(qRgb(n * 30, 80, 160));
            const QString path = PrimaryFrameName(dir + u'/' + stem, ext, n);
            EXPECT_TRUE(frame.save(path, ext.toLower() == QStringLiteral(".jpg") ? "JPEG" : "BMP")) << path.toStdString();
        }
        return PrimaryFrameName(dir + u'/' + stem, ext, 1);
    }

    LoadImages &loader() { return form<LoadImages>(); }
    void pick(const QString &path)
    {
        files.answers.enqueue(path);
        QTest::mouseClick(loader().Image1, Qt::LeftButton);
    }
    void next() { QTest::mouseClick(loader().Image2, Qt::LeftButton); }
    QString status() { return loader().Text1->text(); }

    // The seven croppers, in the order the road opens them.
    static QList<CropDesigner *> croppers()
    {
        return {&form<frmFormDesign>(),  &form<frmFormDesignB>(), &form<frmFormDesignC>(), &form<frmFormDesignD>(),
                &form<frmFormDesignE>(), &form<frmFormDesignF>(), &form<frmFormDesignG>()};
    }
    // Shows a cropper of a series whose first frame is `frame`, which the
    // loader gave the first cropper and the road gives the others; true once
    // it is on screen.
    [[nodiscard]] static bool showCropper(CropDesigner *designer, const QImage &frame)
    {
        if (designer != &form<frmFormDesign>())
            designer->SetPicture(frame);
        designer->Show();
        return QTest::qWaitForWindowExposed(designer);
    }
};

TEST_F(LoadImagesTest, GoodSeriesIsStoredAndOpensTheMouthDesigner)
{
    const QString first = makeSeries("Art", "SceneA-", ".bmp");
    loader().Show();
    pick(first);
    EXPECT_EQ(messages.takeTexts(), QStringList());
    ASSERT_EQ(files.requests.size(), 1);
    EXPECT_EQ(files.requests[0].filter, QStringLiteral("Images Files (*.bmp;*.jpg)|*.bmp;*.jpg"));
    EXPECT_EQ(status(), first);
    EXPECT_EQ(scene().PrimaryFirstFramePath.toText(), first);
    EXPECT_EQ(scene().PrimaryFrameExt.toText(), QStringLiteral(".bmp"));
    EXPECT_TRUE(scene().PrimaryFramePrefix.isUnset()); // written only by NEXT
    EXPECT_EQ(scene().WorkFolder.toText(), baseFolder());

    next();
    EXPECT_EQ(messages.takeTexts(), QStringList());
    EXPECT_EQ(scene().PrimaryFramePrefix.toText(), tempPath("Art/SceneA-"));
    EXPECT_EQ(scene().PrimaryFrameExt.toText(), QStringLiteral(".bmp"));
    EXPECT_EQ(loader().Xpress1.ImageWidth(), 20);
    EXPECT_EQ(form<frmFormDesign>().Picture().size(), QSize(20, 10));
    EXPECT_EQ(form<frmFormDesign>().Picture().pixel(0, 0), qRgb(30, 80, 160));
    EXPECT_TRUE(form<frmFormDesign>().Visible());
    EXPECT_FALSE(loader().Visible());
}

TEST_F(LoadImagesTest, MissingFramesAreReportedInOrder)
{
    const QString first = makeSeries("Art", "SceneA-", ".bmp");
    QFile::remove(tempPath("Art/SceneA-0004.bmp"));
    QFile::remove(tempPath("Art/SceneA-0006.bmp"));
    messages.expect(MsgResult::Ok, 2);
    pick(first);
    EXPECT_EQ(messages.takeTexts(), (QStringList{"File " + tempPath("Art/SceneA-0004.bmp") + " does not exist!",
                                             "File " + tempPath("Art/SceneA-0006.bmp") + " does not exist!"}));
    EXPECT_EQ(status(), "Can't Find: " + tempPath("Art/SceneA-0006.bmp"));
    EXPECT_EQ(scene().PrimaryFrameExt.toText(), QStringLiteral(".bmp"));
    EXPECT_TRUE(loader().FileExists1.toText().isEmpty());
}

TEST_F(LoadImagesTest, NameRules)
{
    struct Case {
        const char *name;
        QString folder, stem, ext;
        QString picked;  // "" = the series' first frame
        QString message; // "" = none
        QString statusText;
        QString seriesExt;
    } cases[] = {
        {"jpeg series", "Jpg", "Shot", ".jpg", "", "", "", ".jpg"},
        {"upper case extension as written", "Upper", "SceneA-", ".BMP", "", "", "", ".BMP"},
        {"jpg folder, bmp frames", "shots.jpg/in", "F", ".bmp", "", "", "", ".bmp"},
        {"bmp folder, jpg frames", "old.bmp", "F", ".jpg", "", "", "", ".jpg"},
        {"not a picture", "Png", "F", ".bmp", tempPath("Png/F0001.png"), NotBmpOrJpgText, NotBmpOrJpgText, ""},
        {"0001 only in the folder", "0001", "F", ".bmp", tempPath("0001/F0002.bmp"), NamingMessage, NamingStatus,
         ""},
        {"0001 not before the extension", "Mid", "F", ".bmp", tempPath("Mid/F0001x.bmp"), NamingMessage,
         NamingStatus, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        scene().PrimaryFrameExt = Value();
        const QString first = makeSeries(c.folder, c.stem, c.ext);
        const QString picked = c.picked.isEmpty() ? first : c.picked;
        if (!c.message.isEmpty())
            messages.expect(MsgResult::Ok);
        pick(picked);
        EXPECT_EQ(messages.takeTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(status(), c.statusText.isEmpty() ? picked : c.statusText);
        EXPECT_EQ(scene().PrimaryFirstFramePath.toText(), picked);
        EXPECT_EQ(scene().PrimaryFrameExt.toText(), c.seriesExt);
    }
}

TEST_F(LoadImagesTest, FramesInAnotherLetterCaseAreFound)
{
    makeSeries("Mixed", "SceneA-", ".bmp", 2, 7);
    const QString first = makeSeries("Mixed", "SceneA-", ".BMP", 1, 1);
    pick(first);
    EXPECT_EQ(messages.takeTexts(), QStringList());
    next();
    scene().PrimaryFrameExt = ".BMP";
    EXPECT_EQ(PrimaryFramePath(3), tempPath("Mixed/SceneA-0003.bmp"));
}

TEST_F(LoadImagesTest, LongStatusWrapsInsideTheBox)
{
    // A path as long as a user's picture folders make it: the box shows all of
    // "Can't Find: " and the frame's name, wrapped, with nothing to scroll.
    const QString first = makeSeries("Pictures/Scenes for Velm/Kitchen", "KitchenScene-", ".bmp");
    QFile::remove(tempPath("Pictures/Scenes for Velm/Kitchen/KitchenScene-0007.bmp"));
    loader().Show();
    messages.expect(MsgResult::Ok);
    pick(first);
    EXPECT_EQ(messages.takeTexts(),
              QStringList{"File " + tempPath("Pictures/Scenes for Velm/Kitchen/KitchenScene-0007.bmp") +
                          " does not exist!"});
    QCoreApplication::processEvents();
    StatusBox *box = loader().Text1;
    ASSERT_TRUE(status().startsWith("Can't Find: ") && status().endsWith("KitchenScene-0007.bmp"));
    EXPECT_GT(box->document()->firstBlock().layout()->lineCount(), 1);
    EXPECT_EQ(box->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(box->geometry().bottom(), loader().Image3->geometry().top());
}

TEST_F(LoadImagesTest, FolderNamedLikeAFrameIsNoFrame)
{
    const QString first = makeSeries("Art", "SceneA-", ".bmp");
    QFile::remove(tempPath("Art/SceneA-0003.bmp"));
    QDir().mkpath(tempPath("Art/SceneA-0003.bmp"));
    EXPECT_FALSE(loader().FileExists(tempPath("Art/SceneA-0003.bmp")));
    EXPECT_TRUE(loader().FileExists1.isUnset()); // a folder leaves it as it was
    messages.expect(MsgResult::Ok);
    pick(first);
    EXPECT_EQ(messages.takeTexts(), QStringList{"File " + tempPath("Art/SceneA-0003.bmp") + " does not exist!"});
    EXPECT_EQ(status(), "Can't Find: " + tempPath("Art/SceneA-0003.bmp"));
}

TEST_F(LoadImagesTest, CancelChecksThePreviousPickAgain)
{
    messages.expect(MsgResult::Ok);
    pick(QString()); // the first LOAD... cancelled
    EXPECT_EQ(messages.takeTexts(), QStringList{NotBmpOrJpgText});
    EXPECT_EQ(status(), NotBmpOrJpgText);

    const QString first = makeSeries("Art", "SceneA-", ".bmp");
    pick(first);
    QFile::remove(tempPath("Art/SceneA-0007.bmp"));
    messages.expect(MsgResult::Ok);
    pick(QString());
    EXPECT_EQ(messages.takeTexts(), QStringList{"File " + tempPath("Art/SceneA-0007.bmp") + " does not exist!"});
    EXPECT_EQ(loader().cdl.FileName, first);
}

TEST_F(LoadImagesTest, NextIsRefusedUntilTheSeriesIsComplete)
{
    loader().Show();
    messages.expect(MsgResult::Ok);
    next();
    EXPECT_EQ(messages.takeTexts(), QStringList{"Please load your first image of the 7-Frame Setup"});
    EXPECT_TRUE(loader().Visible());

    // A pick that failed its check, then a frame deleted after a good pick,
    // then a frame 0001 that is no picture: NEXT says why and stays.
    messages.expect(MsgResult::Ok, 2);
    pick(tempPath("Art/photo.png"));
    EXPECT_EQ(messages.takeTexts(), QStringList{NotBmpOrJpgText});
    next();
    EXPECT_EQ(messages.takeTexts(), QStringList{NotBmpOrJpgText});

    const QString first = makeSeries("Art", "SceneA-", ".bmp");
    pick(first);
    QFile::remove(tempPath("Art/SceneA-0005.bmp"));
    messages.expect(MsgResult::Ok);
    next();
    EXPECT_EQ(messages.takeTexts(), QStringList{"File " + tempPath("Art/SceneA-0005.bmp") + " does not exist!"});

    // Frame 0001 itself gone since LOAD...
    makeSeries("Art", "SceneA-", ".bmp", 5, 5);
    ASSERT_TRUE(QFile::rename(first, tempPath("Art/kept.bmp")));
    messages.expect(MsgResult::Ok);
    next();
    EXPECT_EQ(messages.takeTexts(), QStringList{"File " + first + " does not exist!"});
    EXPECT_EQ(status(), "Can't Find: " + first);
    ASSERT_TRUE(QFile::rename(tempPath("Art/kept.bmp"), first));

    ASSERT_TRUE(writeFile(first, "not a picture"));
    messages.expect(MsgResult::Ok);
    next();
    EXPECT_TRUE(messages.takeOne().text.contains(QStringLiteral("SceneA-0001.bmp")));

    EXPECT_TRUE(loader().Visible());
    EXPECT_FALSE(formExists<frmFormDesign>() && form<frmFormDesign>().Visible());
}

// With "Has Smile Animation" or "Has Brow Animation" ticked in the wizard,
// NEXT also looks for the frames they take, 0008 to 0021 and 0005 to 0013,
// and names every one missing in one message; the loader then stays.
TEST_F(LoadImagesTest, NextLooksForTheSmileAndBrowFrames)
{
    const QString smileTakes = QStringLiteral("The smile animation takes frames 0008 to 0021 of the series.");
    const QString browTakes = QStringLiteral("The brow animation takes frames 0005 to 0013 of the series.");
    const QString bothTake =
        QStringLiteral("The smile animation takes frames 0008 to 0021 of the series, the brow animation frames "
                       "0005 to 0013.");
    const struct {
        const char *label;
        bool smile, brow;
        int last;          // the series has frames 0001 to this one
        QList<int> gone;   // and not these
        QList<int> missing; // the frames named
        QString takes;
    } cases[] = {
        {"smile over seven frames", true, false, 7, {}, {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21},
         smileTakes},
        {"brow over ten frames", false, true, 10, {}, {11, 12, 13}, browTakes},
        {"both, each frame named once", true, true, 21, {9, 13, 21}, {9, 13, 21}, bothTake},
        {"brow, frames after 0013 not needed", false, true, 13, {}, {}, QString()},
        {"smile, every frame there", true, false, 21, {}, {}, QString()},
        {"neither over seven frames", false, false, 7, {}, {}, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // A new scene: the wizard closed, then New Scene's wizard ticked as the case says.
        form<Wizard1>().close();
        flushDeletes();
        destroyAllForms();
        Wizard1 &wizard = form<Wizard1>();
        wizard.Show();
        if (c.smile)
            QTest::mouseClick(wizard.Check9, Qt::LeftButton, {}, QPoint(4, 4));
        if (c.brow)
            QTest::mouseClick(wizard.Check10, Qt::LeftButton, {}, QPoint(4, 4));
        ASSERT_EQ(checkValue(wizard.Check9) == 1, c.smile);
        ASSERT_EQ(checkValue(wizard.Check10) == 1, c.brow);
        QTest::mouseClick(wizard.Image2, Qt::LeftButton);
        ASSERT_TRUE(loader().Visible());

        const QString folder = QStringLiteral("Series-%1").arg(&c - cases);
        const QString first = makeSeries(folder, "F", ".bmp", 1, c.last);
        for (int frame : c.gone)
            ASSERT_TRUE(QFile::remove(PrimaryFrameName(tempPath(folder + QStringLiteral("/F")), ".bmp", frame)));
        pick(first);
        EXPECT_EQ(messages.takeTexts(), QStringList()); // LOAD... looks for frames 0002 to 0007 only
        if (!c.missing.isEmpty())
            messages.expect(MsgResult::Ok);
        next();
        if (c.missing.isEmpty()) {
            EXPECT_EQ(messages.takeTexts(), QStringList());
            EXPECT_TRUE(form<frmFormDesign>().Visible());
            EXPECT_FALSE(loader().Visible());
            continue;
        }
        QStringList paths;
        for (int frame : c.missing)
            paths << PrimaryFrameName(tempPath(folder + QStringLiteral("/F")), ".bmp", frame);
        EXPECT_EQ(messages.takeTexts(),
                  QStringList{c.takes + QStringLiteral(" These frames do not exist:\n") + paths.join(u'\n')});
        EXPECT_EQ(status(), "Can't Find: " + paths.last());
        EXPECT_TRUE(loader().Visible());
        EXPECT_FALSE(formExists<frmFormDesign>() && form<frmFormDesign>().Visible());
    }
}

// A series as wide as the stage, or larger than it, gets the stage's layout
// of the canvas and the designers; a smaller one keeps theirs.
TEST_F(LoadImagesTest, WideSeriesRelayoutsTheCanvas)
{
    struct Case {
        const char *name;
        QSize frame;
        bool wide;
    } cases[] = {{"1200 pixels wide", QSize(1200, 20), true},
                 {"wider than 1200 pixels", QSize(1201, 20), true},
                 {"taller than 857 pixels", QSize(1100, 858), true},
                 {"smaller than the stage", QSize(1199, 857), false},
                 {"700 x 500", QSize(700, 500), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        destroyAllForms();
        const QString first = makeSeries(QStringLiteral("W%1x%2").arg(c.frame.width()).arg(c.frame.height()), "F",
                                         ".jpg", 1, 7, c.frame.width(), c.frame.height());
        pick(first);
        const bool larger = SeriesLargerThanStage(c.frame); // NEXT asks first
        if (larger)
            messages.expect(MsgResult::Yes);
        next();
        ASSERT_EQ(messages.takeTexts(), larger ? QStringList{SeriesLargerThanStageQuestion(c.frame)} : QStringList());
        Form2 &canvas = form<Form2>();
        EXPECT_EQ(canvas.PicBox->size(), c.wide ? QSize(1200, 857) : QSize(1115, 816));
        EXPECT_EQ(canvas.Picture1->pos(), c.wide ? QPoint(173, 860) : QPoint(-2, 501));
        EXPECT_EQ(canvas.size(), c.wide ? QSize(1206, 962) : QSize(1123, 825));
        EXPECT_FALSE(canvas.Visible());
        // Every designer is made ready for the wide frames; only the first is shown.
        for (Form *designer : {(Form *)&form<frmFormDesign>(), (Form *)&form<frmFormDesignB>(),
                               (Form *)&form<frmFormDesignC>(), (Form *)&form<frmFormDesignD>(),
                               (Form *)&form<frmFormDesignE>(), (Form *)&form<frmFormDesignF>(),
                               (Form *)&form<frmFormDesignG>()}) {
            SCOPED_TRACE(designer->metaObject()->className());
            if (c.wide) {
                EXPECT_EQ(designer->ClientTwips(), QSizeF(18090, 14430));
                const QRectF strip = controlTwips(designer->findChild<QWidget *>(QStringLiteral("Picture1")));
                EXPECT_EQ(strip.topLeft(), QPointF(4065, 12870));
            } else {
                EXPECT_NE(designer->ClientTwips(), QSizeF(18090, 14430));
            }
            EXPECT_EQ(designer->Visible(), designer == &form<frmFormDesign>());
        }
    }
}

// A series whose first frame is larger than the stage, 1200 x 857, is asked
// about at NEXT, before the frame is decoded: No stays on the loader, Yes goes
// on, and the same series is not asked about again. Sizes are the pictures'
// own pixels, whatever the screen's scale (the screen cases run this test on
// scaled screens too).
TEST_F(LoadImagesTest, ASeriesLargerThanTheStageIsAskedAboutOnce)
{
    const struct {
        QSize size;
        bool asked;
    } rows[] = {
        {QSize(1300, 900), true}, {QSize(1201, 500), true},  {QSize(1200, 858), true},
        {QSize(1200, 857), false}, {QSize(700, 500), false},
    };
    for (const auto &row : rows) {
        const QString label = QStringLiteral("%1x%2").arg(row.size.width()).arg(row.size.height());
        SCOPED_TRACE(label.toStdString());
        destroyAllForms();
        loader().Show();
        const QString first = makeSeries(label, "F", ".bmp", 1, 7, row.size.width(), row.size.height());
        pick(first);
        ASSERT_EQ(messages.takeTexts(), QStringList());
        const QString question = QStringLiteral(
            "The pictures of this series are %1 x %2 pixels. The canvas and the croppers show at most 1200 x 857 "
            "pixels, so only the top-left part of each picture can be cropped and placed. Pictures of 1200 x 857 "
            "pixels (or 700 x 500, the same 7:5 shape) fit whole. Go on anyway?")
                                     .arg(row.size.width())
                                     .arg(row.size.height());
        if (row.asked) {
            messages.expect(MsgResult::No);
            next();
            const QVector<ShownMessage> shown = messages.take();
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].text, question);
            EXPECT_EQ(shown[0].buttons, MsgButtons::YesNo);
            EXPECT_EQ(shown[0].title, programTitle());
            EXPECT_TRUE(loader().Visible());
            EXPECT_FALSE(formExists<frmFormDesign>() && form<frmFormDesign>().Visible());
            EXPECT_FALSE(loader().Xpress1.HasPicture()) << "not decoded";
            messages.expect(MsgResult::Yes);
        }
        next();
        EXPECT_EQ(messages.takeTexts(), row.asked ? QStringList{question} : QStringList());
        ASSERT_TRUE(form<frmFormDesign>().Visible());
        EXPECT_FALSE(loader().Visible());
        EXPECT_EQ(form<frmFormDesign>().Picture().size(), row.size);
        EXPECT_EQ(loader().Xpress1.Picture().size(), row.size);

        // Back to the loader and NEXT again: the same series goes on without a word.
        QTest::mouseClick(form<frmFormDesign>().Image1, Qt::LeftButton);
        ASSERT_TRUE(loader().Visible());
        next();
        EXPECT_EQ(messages.takeTexts(), QStringList());
        EXPECT_TRUE(form<frmFormDesign>().Visible());
    }
}

// What the question promises of a 1920 x 1080 series, "at most 1200 x 857
// pixels": every cropper and the canvas show the picture up to the stage's
// far corner and nothing past it, and a mouth dragged to (960, 760) on the
// canvas shows there. Read from the windows' rendering in logical pixels (the
// screen cases run this test on scaled screens too).
TEST_F(LoadImagesTest, ASeriesLargerThanTheStageShowsTheStageInEveryWindow)
{
    const QRgb grey = qRgb(128, 128, 128), red = qRgb(220, 0, 0), blue = qRgb(0, 0, 230), past = qRgb(0, 150, 110);
    const QRect stage(0, 0, 1200, 857);
    // Grey on the stage with a red mark at (960, 760) and a blue one in its
    // far corner; teal past it.
    QImage frame(1920, 1080, QImage::Format_RGB32);
    frame.fill(past);
    {
        QPainter painter(&frame);
        painter.fillRect(stage, grey);
        painter.fillRect(QRect(950, 750, 20, 20), red);
        painter.fillRect(QRect(1188, 845, 12, 12), blue);
    }
    const QString first = makeSeries(QStringLiteral("Big"), "F", ".bmp", 2, 7);
    ASSERT_TRUE(frame.save(first, "BMP"));

    loader().Show();
    pick(first);
    messages.expect(MsgResult::Yes);
    next();
    const QStringList asked = messages.takeTexts();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("are 1920 x 1080 pixels. The canvas and the croppers show at most "
                                                 "1200 x 857 pixels, so only the top-left part")))
        << asked[0].toStdString();
    ASSERT_TRUE(form<frmFormDesign>().Visible());

    // The shown picture at a logical point of a window, and whether any pixel
    // of the window's rendering comes from past the stage.
    const auto shows = [](QWidget &window, QPoint p) {
        EXPECT_TRUE(window.rect().contains(p)) << p.x() << ", " << p.y() << " is not in the window";
        return window.rect().contains(p) ? shownPixel(window.grab().toImage(), QPointF(p) + QPointF(0.5, 0.5)) : 0u;
    };
    const auto showsPastTheStage = [past](QWidget &window) {
        const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) == past)
                    return true;
        return false;
    };

    for (CropDesigner *designer : croppers()) {
        SCOPED_TRACE(designer->metaObject()->className());
        ASSERT_TRUE(showCropper(designer, frame));
        EXPECT_EQ(shows(*designer, QPoint(960, 760)), red);
        EXPECT_EQ(shows(*designer, QPoint(1194, 851)), blue) << "the stage's far corner";
        EXPECT_EQ(shows(*designer, QPoint(600, 400)), grey);
        EXPECT_FALSE(showsPastTheStage(*designer));
        designer->Hide();
    }

    // The canvas: the background, and the mouth dragged from where it starts
    // to (960, 760) on it.
    Form2 &canvas = form<Form2>();
    const QRgb yellow = qRgb(250, 200, 0);
    QImage mouth(40, 30, QImage::Format_RGB32);
    mouth.fill(yellow);
    canvas.picBackground->SetPicture(frame);
    canvas.picImage->SetPicture(mouth);
    canvas.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    Form1 &controller = form<Form1>();
    controller.Option1->setChecked(true);
    controller.DrawPic();
    const auto onCanvas = [&canvas](QPoint p) { return canvas.PicBox->mapTo(&canvas, p); };
    EXPECT_EQ(shows(canvas, onCanvas(QPoint(960, 760))), red);
    EXPECT_EQ(shows(canvas, onCanvas(QPoint(1194, 851))), blue) << "the stage's far corner";
    EXPECT_FALSE(showsPastTheStage(canvas));

    LayerPlacement &placed = scene().LayerPlacements[LayerMainMouth];
    placed.LayerX = Value::real(100);
    placed.LayerY = Value::real(80);
    placed.LayerWidth = Value::real(40);
    placed.LayerHeight = Value::real(30);
    QTest::mousePress(canvas.PicBox, Qt::LeftButton, {}, QPoint(105, 85));
    QTest::mouseMove(canvas.PicBox, QPoint(965, 765));
    QTest::mouseRelease(canvas.PicBox, Qt::LeftButton, {}, QPoint(965, 765));
    EXPECT_EQ(placed.LayerX.toDouble(), 960);
    EXPECT_EQ(placed.LayerY.toDouble(), 760);
    // On screen: nothing of the window covers it, and the rendering shows it.
    const QPoint mouthCentre = onCanvas(QPoint(980, 775));
    EXPECT_TRUE(canvas.rect().contains(mouthCentre));
    EXPECT_EQ(canvas.childAt(mouthCentre), canvas.PicBox);
    EXPECT_EQ(shows(canvas, mouthCentre), yellow);
}

namespace {
// The scroll area a stage lies in when its window does not fit the screen.
QScrollArea *stageScroller(QWidget *stage)
{
    QWidget *viewport = stage->parentWidget();
    return viewport ? qobject_cast<QScrollArea *>(viewport->parentWidget()) : nullptr;
}

// Drags the point `from` of `surface` to `to` as a user does: where the
// surface lies in a scroll area smaller than itself, the user scrolls `from`
// into view, drags as far towards `to` as the view shows, and again until it
// is there. `dragging`, when given, looks at each drag before its release.
void dragAcross(QWidget *surface, QPoint from, QPoint to,
                const std::function<void(QPoint from, QPoint at)> &dragging = {})
{
    constexpr int margin = 10;
    QScrollArea *area = stageScroller(surface);
    int drags = 0;
    while (from != to && drags < 20) {
        QRect view = surface->rect();
        if (area) {
            const QSize shown = area->viewport()->size();
            const auto scroll = [](QScrollBar *bar, int from, int to, int extent) {
                bar->setValue(to >= from ? from - margin : from - extent + margin);
            };
            scroll(area->horizontalScrollBar(), from.x(), to.x(), shown.width());
            scroll(area->verticalScrollBar(), from.y(), to.y(), shown.height());
            view = QRect(-surface->pos(), shown).adjusted(margin, margin, -margin, -margin);
        }
        const QPoint next(qBound(view.left(), to.x(), view.right()), qBound(view.top(), to.y(), view.bottom()));
        QTest::mousePress(surface, Qt::LeftButton, {}, from);
        QTest::mouseMove(surface, next);
        if (dragging)
            dragging(from, next);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, next);
        from = next;
        ++drags;
    }
}
} // namespace

// A 1920 x 1080 series on whatever screen the test runs on (the screen cases
// run it on a 1920 x 1080 desktop at 125 % and 200 %, and on the offscreen
// platform's 800 x 800 screen): every cropper and the canvas fit the screen's
// available geometry with their buttons in them, and the stage's far corner is
// scrolled into view and cropped and placed with the mouse, storing what a
// screen large enough for the whole stage stores. On such a screen nothing
// scrolls and the windows keep the stage layout's size.
TEST_F(LoadImagesTest, EveryWindowOfALargeSeriesFitsTheScreen)
{
    const QRgb grey = qRgb(128, 128, 128), blue = qRgb(0, 0, 230);
    const QRect stage(0, 0, 1200, 857);
    QImage frame(1920, 1080, QImage::Format_RGB32);
    frame.fill(qRgb(0, 150, 110));
    {
        QPainter painter(&frame);
        painter.fillRect(stage, grey);
        painter.fillRect(QRect(1188, 845, 12, 12), blue); // the stage's far corner
    }
    const QString first = makeSeries(QStringLiteral("Big"), "F", ".bmp", 2, 7);
    ASSERT_TRUE(frame.save(first, "BMP"));

    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const bool wholeStage = room.width() >= 1206 && room.height() >= 962;
    SCOPED_TRACE(QStringLiteral("available geometry %1 x %2").arg(room.width()).arg(room.height()).toStdString());
    loader().Show();
    pick(first);
    messages.expect(MsgResult::Yes);
    next();
    ASSERT_EQ(messages.takeTexts().size(), 1);

    // The window fits the screen, its strip's buttons are in it and nothing
    // covers them; it scrolls only when the screen is too small.
    const auto fits = [&room, wholeStage](QWidget &window, QWidget *strip, QWidget *surface) {
        EXPECT_TRUE(room.contains(window.frameGeometry()))
            << window.frameGeometry().width() << " x " << window.frameGeometry().height() << " at "
            << window.frameGeometry().x() << ", " << window.frameGeometry().y();
        const QList<QPushButton *> buttons = strip->findChildren<QPushButton *>();
        EXPECT_FALSE(buttons.isEmpty());
        for (QPushButton *b : buttons) {
            const QRect at(b->mapTo(&window, QPoint(0, 0)), b->size());
            EXPECT_TRUE(window.rect().contains(at)) << b->objectName().toStdString();
            EXPECT_EQ(window.childAt(at.center()), b) << b->objectName().toStdString();
        }
        EXPECT_EQ(stageScroller(surface) != nullptr, !wholeStage);
    };
    const auto shows = [](QWidget &window, QWidget *surface, QPoint p) {
        const QPoint at = surface->mapTo(&window, p);
        EXPECT_TRUE(window.rect().contains(at)) << p.x() << ", " << p.y() << " is not in view";
        QWidget *under = window.childAt(at); // nothing covers the point
        EXPECT_EQ(under ? under : &window, surface);
        return shownPixel(window.grab().toImage(), QPointF(at) + QPointF(0.5, 0.5));
    };
    const auto scrollToTheFarCorner = [](QWidget *surface) {
        if (QScrollArea *area = stageScroller(surface)) {
            area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        }
    };

    for (CropDesigner *designer : croppers()) {
        SCOPED_TRACE(designer->metaObject()->className());
        ASSERT_TRUE(showCropper(designer, frame));
        QWidget *surface = designer->Shape1->parentWidget();
        fits(*designer, designer->findChild<QWidget *>(QStringLiteral("Picture1")), surface);
        if (wholeStage) {
            EXPECT_EQ(designer->ClientTwips(), QSizeF(18090, 14430));
        }

        // The rectangle dragged until its far corner is the stage's.
        const QRect shape = designer->Shape1->geometry();
        const QPoint place = stage.bottomRight() + QPoint(1, 1) - QPoint(shape.width(), shape.height());
        // While it lasts, the inverted outline shows where the rectangle goes,
        // in view: the middle of its left edge.
        const auto outlineFollows = [&](QPoint from, QPoint at) {
            const QPoint edge = designer->Shape1->pos() + at - from + QPoint(0, shape.height() / 2);
            EXPECT_EQ(shows(*designer, surface, edge), qRgb(127, 127, 127)) << "the outline at " << edge.x() << ", "
                                                                              << edge.y();
        };
        dragAcross(surface, shape.center(), shape.center() + place - shape.topLeft(), outlineFollows);
        const QRectF stored(place.x() * 15.0, place.y() * 15.0, shape.width() * 15.0, shape.height() * 15.0);
        EXPECT_EQ(drawnTwips(designer->Shape1), stored);
        EXPECT_EQ(sceneDocument().cropTwips(designer->Layer()), stored);
        scrollToTheFarCorner(surface);
        EXPECT_EQ(shows(*designer, surface, QPoint(1190, 847)), blue) << "the stage's far corner";
        designer->Hide();
    }

    // The canvas: the mouth dragged from where it starts to the stage's far corner.
    Form2 &canvas = form<Form2>();
    QImage mouth(40, 30, QImage::Format_RGB32);
    mouth.fill(qRgb(250, 200, 0));
    canvas.picBackground->SetPicture(frame);
    canvas.picImage->SetPicture(mouth);
    canvas.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    fits(canvas, canvas.Picture1, canvas.PicBox);
    if (wholeStage) {
        EXPECT_EQ(canvas.size(), QSize(1206, 962));
    }
    Form1 &controller = form<Form1>();
    controller.Option1->setChecked(true);
    LayerPlacement &placed = scene().LayerPlacements[LayerMainMouth];
    placed.LayerX = Value::real(100);
    placed.LayerY = Value::real(80);
    placed.LayerWidth = Value::real(40);
    placed.LayerHeight = Value::real(30);
    controller.DrawPic();
    dragAcross(canvas.PicBox, QPoint(105, 85), QPoint(1155, 825));
    EXPECT_EQ(placed.LayerX.toDouble(), 1150);
    EXPECT_EQ(placed.LayerY.toDouble(), 820);
    scrollToTheFarCorner(canvas.PicBox);
    EXPECT_EQ(shows(canvas, canvas.PicBox, QPoint(1190, 847)), blue) << "the stage's far corner";
}

TEST_F(LoadImagesTest, BackHelpAndClose)
{
    ASSERT_TRUE(writeFile(env.program + "/Docs/7FrameSetup.html", QByteArray()));
    loader().Show();
    QTest::mouseClick(loader().Image4, Qt::LeftButton);
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened[0], QUrl::fromLocalFile(env.program + "/Docs/7FrameSetup.html"));

    QTest::mouseClick(loader().Image3, Qt::LeftButton);
    EXPECT_TRUE(form<Wizard1>().Visible());
    EXPECT_FALSE(loader().Visible());

    form<Wizard1>().Hide();
    loader().Show();
    loader().Text1->setText("kept?");
    loader().close();
    flushDeletes();
    EXPECT_TRUE(form<Wizard1>().Visible());
    EXPECT_FALSE(formExists<LoadImages>());
    EXPECT_TRUE(loader().Text1->text().isEmpty());
}

// A series among thousands of other files, with blanks and letters beyond
// ASCII in its names and a frame in another letter case: checked, opened and
// cut without opening any other file of the folder, each frame read once.
TEST_F(LoadImagesTest, ASeriesAmongThousandsOfFilesWithBlanksAndAccents)
{
    const QString folder = QStringLiteral("Meine Bilder \u00e9t\u00e9");
    const QString first = makeSeries(folder, QStringLiteral("Szene Nr "), ".BMP", 1, 7, 700, 500);
    // Other files of the folder: links to one empty file, which are quick to make.
    const QByteArray others = QFile::encodeName(tempPath(folder + QStringLiteral("/other")));
    const int fd = creat(others.constData(), 0600);
    ASSERT_GE(fd, 0);
    close(fd);
    for (int n = 0; n < 5000; ++n)
        ASSERT_EQ(link(others.constData(), (others + QByteArray::number(n) + ".bmp").constData()), 0);
    ASSERT_TRUE(QFile::rename(tempPath(folder + QStringLiteral("/Szene Nr 0003.BMP")),
                              tempPath(folder + QStringLiteral("/SZENE NR 0003.bmp"))));
    FileWork work({tempPath(folder)});
    ASSERT_TRUE(work.watching());
    pick(first);
    next();
    EXPECT_EQ(messages.takeTexts(), QStringList());
    EXPECT_TRUE(form<frmFormDesign>().Visible());
    EXPECT_TRUE(form<frmFormDesign>().CropPrimaryFrames());
    QStringList expected;
    for (int n = 1; n <= 7; ++n)
        expected << (n == 3 ? QStringLiteral("SZENE NR %1.bmp") : QStringLiteral("Szene Nr %1.BMP"))
                        .arg(n, 4, 10, QLatin1Char('0'));
    expected.sort();
    EXPECT_EQ(work.openedFiles(), expected);
}

// A link whose file is gone is no frame.
TEST_F(LoadImagesTest, ADanglingLinkIsAMissingFrame)
{
    const QString first = makeSeries("Art", "SceneA-", ".bmp");
    const QString fourth = tempPath("Art/SceneA-0004.bmp");
    ASSERT_TRUE(QFile::remove(fourth));
    ASSERT_TRUE(QFile::link(tempPath("Art/gone.bmp"), fourth));
    messages.expect(MsgResult::Ok);
    pick(first);
    EXPECT_EQ(messages.takeTexts(), QStringList{"File " + fourth + " does not exist!"});
    EXPECT_EQ(status(), "Can't Find: " + fourth);
}

// The check at LOAD... only asks that the frames exist; NEXT reads frame 0001
// and refuses one that is no whole picture, at once, and stays.
TEST_F(LoadImagesTest, AFirstFrameThatIsNoWholePictureIsRefusedAtNext)
{
    const QString first = makeSeries("Art", "SceneA-", ".bmp");
    loader().Show();
    QFile frame(first);
    ASSERT_TRUE(frame.open(QIODevice::ReadOnly));
    const QByteArray whole = frame.readAll();
    frame.close();
    const struct {
        const char *name;
        QByteArray bytes;
        const char *why;
    } cases[] = {{"empty", QByteArray(), "empty"},
                 {"cut short", whole.left(whole.size() - 20), "ends before its picture does"},
                 {"a pipe", QByteArray(), "not a regular file"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(first);
        if (QByteArray(c.name) == "a pipe") {
            ASSERT_EQ(mkfifo(QFile::encodeName(first).constData(), 0600), 0);
        } else {
            ASSERT_TRUE(writeFile(first, c.bytes));
        }
        pick(first);
        EXPECT_EQ(messages.takeTexts(), QStringList());
        messages.expect(MsgResult::Ok);
        next();
        const QString said = messages.takeOne().text;
        EXPECT_TRUE(said.contains(first + QStringLiteral(": "))) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.why))) << said.toStdString();
        EXPECT_TRUE(loader().Visible());
        EXPECT_FALSE(formExists<frmFormDesign>() && form<frmFormDesign>().Visible());
    }
}

} // namespace
