/*
 * Plans and packs a scene for upload. Planner first checks the scene name and background picture.
 * It then walks the background, the NudyFilename picture, the frame lists group by group and up to
 * three sounds. Along the way it gathers staging copies, names left out and missing source files,
 * then either fills a SharePlan or sets its refusal. drawUploadName draws a random numbered name
 * that clashes with no file in the zips folder, and zipSharePackage zips the staging folder by
 * sharePackagePatterns.
 */
#include "sharing/SharePackage.h"

#include "core/base/Files.h"
#include "core/base/NameList.h"
#include "core/base/Text1252.h"
#include "core/system/Services.h"
#include "core/sharing/ShareFolders.h"
#include "adapters/zip/cZip.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace {

// The number of random names tried before drawUploadName gives up and returns an empty name.
constexpr int kDraws = 20;

QString shown(const QString &path)
{
    // Used for every path shown to the user, including the missing-files list.
    return QDir::toNativeSeparators(path);
}

bool endsWithAny(const QString &name, std::initializer_list<const char *> endings)
{
    // The endings are matched in any letter case, so Back.JPG counts as a .jpg name.
    for (const char *ending : endings)
        if (name.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
            return true;
    return false;
}

// The lists of the scene in copy order: each index of a group visits its lists in turn.
struct ListGroup {
    // The highest index visited. The walk starts at 1, so index 0 of every list is never staged.
    int last;
    std::initializer_list<const QStringList SceneFileLists::*> lists;
};

// Lists in a group are interleaved by index. For mouths, that means main[1], user[1], main[2],
// user[2] and so on up to 7. The bound of 1000 is only a cap, because indexes past a list's size
// are skipped.
const ListGroup kPictureGroups[] = {
    {7, {&SceneFileLists::MainMouthFrameFiles, &SceneFileLists::UserMouthFrameFiles}},
    {4, {&SceneFileLists::MainBlinkFrameFiles, &SceneFileLists::UserBlinkFrameFiles}},
    {14, {&SceneFileLists::SmileFrameFiles, &SceneFileLists::BrowFrameFiles}},
    {1000,
     {&SceneFileLists::ChildFrameFiles, &SceneFileLists::ExtraFrameFiles, &SceneFileLists::FullAnimFrameFiles,
      &SceneFileLists::TriggerFrameFiles}},
};

class Planner {
public:
    // Holds a reference to the inputs, so the Planner must not outlive them. planSharePackage uses
    // it only as a temporary.
    explicit Planner(const ShareInputs &in)
        : m_in(in)
        , m_images(joinPath(in.BaseFolder, QStringLiteral("Images/")))
        , m_staging(joinPath(in.BaseFolder, QStringLiteral("Data/Temp/ShareTemp/")))
    {
    }

    SharePlan plan()
    {
        SharePlan p;
        // Set before any refusal, so even a refused plan names the staging root, with its last
        // character cut off.
        p.stagingRoot = m_staging.chopped(1);
        // A SelectSceneList of 0 or an empty scene name is refused before any file is looked at.
        if (m_in.SelectSceneList == 0 || m_in.SelectScene.isEmpty()) {
            p.refusal = QStringLiteral("Load one of your scenes before uploading it.");
            return p;
        }
        if (!isBareName(m_in.SelectScene)) {
            p.refusal = QStringLiteral("The scene cannot be uploaded: its name \"%1\" is not a plain file name.")
                            .arg(m_in.SelectScene);
            return p;
        }
        if (m_in.MainPicFileName.isEmpty()) {
            p.refusal = QStringLiteral("The scene cannot be uploaded: it names no background picture.");
            return p;
        }
        if (!isSharePictureName(m_in.MainPicFileName)) {
            p.refusal = QStringLiteral("The scene cannot be uploaded: its background \"%1\" is not the name of a "
                                       "picture in the Images folder.")
                            .arg(m_in.MainPicFileName);
            return p;
        }

        // The background is found ignoring case, then also staged as a picture like any other.
        p.background = source(m_images, m_in.MainPicFileName);
        addPicture(m_in.MainPicFileName);
        if (!m_in.NudyFilename.isEmpty())
            addPicture(m_in.NudyFilename);
        for (const ListGroup &group : kPictureGroups) {
            for (int i = 1; i <= group.last; ++i) {
                for (const QStringList SceneFileLists::*list : group.lists) {
                    const QStringList &names = m_in.Files.*list;
                    // Short lists and empty entries are skipped rather than treated as errors.
                    if (i < names.size() && !names[i].isEmpty())
                        addPicture(names[i]);
                }
            }
        }
        addSounds();

        p.installer = {installerSource(), m_staging + QStringLiteral("mediadrop.exe")};
        const QString sceneName = m_in.SelectScene + QStringLiteral(".scn");
        p.scene = {source(joinPath(m_in.BaseFolder, QStringLiteral("Scenes/")), sceneName),
                   m_staging + QStringLiteral("Files/Scenes/") + sceneName};
        // The background was already required by addPicture. requireSource skips a path that is
        // already listed, so it is reported only once.
        for (const QString &path : {p.background, p.installer.source, p.scene.source})
            requireSource(path);
        // Every missing file is gathered before refusing, so one message lists them all.
        if (!m_missing.isEmpty()) {
            p.refusal =
                QStringLiteral("The scene cannot be uploaded. These files are missing:\n") + nameListText(m_missing);
            return p;
        }

        const QString zips = joinPath(m_in.BaseFolder, QStringLiteral("Data/Temp/zips/"));
        // An empty name means all kDraws draws clashed.
        p.UploadName = drawUploadName(m_in.SelectScene, zips);
        if (p.UploadName.isEmpty()) {
            p.refusal = QStringLiteral("The scene cannot be uploaded: no free upload name was found in %1.")
                            .arg(shown(zips));
            return p;
        }
        const QString u = zips + p.UploadName;
        // Copies and left-out names reach the plan only on this accepted path.
        p.pictures = m_copies;
        p.leftOut = m_leftOut;
        p.thumbnail = u + QStringLiteral(".jpg");
        // The second picture is a copy of the background under the upload name with -2.jpg added.
        p.secondPicture = {p.background, u + QStringLiteral("-2.jpg")};
        p.commentFile = {u + QStringLiteral("-cmnt.txt"), shareTextFileBytes(m_in.comment)};
        p.handleFile = {u + QStringLiteral(".txt"), shareTextFileBytes(m_in.handle)};
        p.zipFile = u + QStringLiteral(".zip");
        return p;
    }

private:
    // Lets a scene name a file in a different letter case than the one on disk.
    static QString source(const QString &folder, const QString &name) { return findFileIgnoringCase(folder, name); }

    void requireSource(const QString &path)
    {
        // Only missing paths are recorded, and each one only once.
        if (!fileExists(path) && !m_missing.contains(shown(path)))
            m_missing << shown(path);
    }

    void leaveOut(const QString &name)
    {
        if (!m_leftOut.contains(name))
            m_leftOut << name;
    }

    void addCopy(const QString &from, const QString &to)
    {
        // The first copy to a given destination wins. A picture named in several lists is staged
        // once.
        for (const ShareCopy &c : std::as_const(m_copies))
            if (c.destination == to)
                return;
        m_copies.append({from, to});
    }

    void addPicture(const QString &name)
    {
        // Names that are not bare picture names are left out rather than refused.
        if (!isSharePictureName(name)) {
            leaveOut(name);
            return;
        }
        const QString from = source(m_images, name);
        requireSource(from);
        addCopy(from, m_staging + QStringLiteral("Files/Images/") + name);
    }

    // Sounds 1 to 3 come from Sounds; one that is not there is left out quietly.
    void addSounds()
    {
        const QString sounds = joinPath(m_in.BaseFolder, QStringLiteral("Sounds/"));
        // Only indexes 1 to 3 are read, and no index at or past the list's size.
        for (int i = 1; i <= 3 && i < m_in.Files.SoundFiles.size(); ++i) {
            const QString &name = m_in.Files.SoundFiles[i];
            if (name.isEmpty())
                continue;
            if (!isShareSoundName(name)) {
                leaveOut(name);
                continue;
            }
            const QString from = source(sounds, name);
            if (fileExists(from))
                addCopy(from, m_staging + QStringLiteral("Files/Sounds/") + name);
        }
    }

    // The build puts the installer's copy without debug information beside
    // the installer as mediadrop.exe; a package carries that one, else the
    // installer itself.
    QString installerSource() const
    {
        const QString folder = m_in.programFolder + u'/';
        const QString exe = joinPath(folder, QStringLiteral("mediadrop.exe"));
        if (fileExists(exe))
            return exe;
        const QString plain = joinPath(folder, QStringLiteral("mediadrop"));
        // When neither file exists, the mediadrop.exe path is returned, so requireSource reports
        // that name as missing.
        return fileExists(plain) ? plain : exe;
    }

    const ShareInputs &m_in;
    const QString m_images;
    const QString m_staging;
    QList<ShareCopy> m_copies;
    QStringList m_leftOut;
    QStringList m_missing;
};

} // namespace

QStringList sharePackagePatterns()
{
    // Every picture name the package stages ends in one of the first three, in any letter case.
    return {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.bmp"),
            QStringLiteral("*.scn"), QStringLiteral("*.exe"),  QStringLiteral("*.wav")};
}

bool isSharePictureName(const QString &name)
{
    // A picture name must be a bare name ending in .jpg, .jpeg or .bmp in any case.
    return isBareName(name) && endsWithAny(name, {".jpg", ".jpeg", ".bmp"});
}

bool isShareSoundName(const QString &name)
{
    // A sound name must be a bare name ending in .wav in any case.
    return isBareName(name) && endsWithAny(name, {".wav"});
}

SharePlan planSharePackage(const ShareInputs &inputs)
{
    return Planner(inputs).plan();
}

QString leftOutMessage(const QStringList &names)
{
    return QStringLiteral("These names in the scene are not pictures or sounds of its folders, so they are left "
                          "out of the upload:\n") +
           nameListText(names);
}

QByteArray shareTextFileBytes(const QString &text)
{
    // The text is written in Windows-1252 and ended with a CRLF line break.
    return toWindows1252(text) + QByteArray("\r\n");
}

double RandomInRange(qint32 high, qint32 low)
{
    const double r = services().random->next();
    // The span is computed in 64 bits, so it cannot overflow. For high 999999999 and low 100000000
    // the span is 900000000, and r of 0.5 gives 100000000 plus 450000000, which is 550000000.
    const qint64 span = qint64(high) - qint64(low) + 1;
    const double value = double(low) + std::floor(r * double(span));
    // The clamp keeps the result between the two bounds, whichever order they come in.
    return std::clamp(value, double(std::min(low, high)), double(std::max(low, high)));
}

QString drawUploadName(const QString &scene, const QString &zipsFolder)
{
    static const char *const kEndings[] = {".zip", ".jpg", "-2.jpg", ".txt", "-cmnt.txt"};
    for (int draw = 0; draw < kDraws; ++draw) {
        // The scene name gets a nine-digit number appended, from 100000000 to 999999999.
        const QString name = scene + QString::number(qint64(RandomInRange(999999999, 100000000)));
        bool taken = false;
        // A name counts as taken when any one of the five files the plan would write already
        // exists.
        for (const char *ending : kEndings)
            taken = taken || PathExists(joinPath(zipsFolder + u'/', name + QLatin1String(ending)));
        if (!taken)
            return name;
    }
    return QString();
}

QString DestinationUrl(const QString &host, bool approved)
{
    return QStringLiteral("http://") + host +
           (approved ? QStringLiteral("/VSH/post_dump.php") : QStringLiteral("/VSH-APRV/post_dump.php"));
}

void zipSharePackage(cZip &zip, const QString &baseFolder, const QString &name)
{
    // This path matches the plan's zipFile when name is the plan's UploadName.
    zip.setZipFile(joinPath(baseFolder, QStringLiteral("Data/Temp/zips/")) + name + QStringLiteral(".zip"));
    zip.setEncrypt(false);
    zip.setAddComment(false);
    // Stored names are relative to the staging folder, for example Files/Images/back.jpg.
    zip.setBasePath(joinPath(baseFolder, QStringLiteral("Data/Temp/ShareTemp")));
    zip.ClearFileSpecs();
    for (const QString &pattern : sharePackagePatterns())
        zip.AddFileSpec(pattern);
    // Folder names are kept and subfolders searched, so the Files/Images, Files/Sounds and
    // Files/Scenes layout survives in the zip.
    zip.setStoreFolderNames(true);
    zip.setRecurseSubDirs(true);
    zip.Zip();
}
