/*
 * Holds the program's one scene document and the rules that keep its derived values in step with
 * what the windows write. The starting* functions give each dialog's start values, and the
 * constructor and reset take the crops from startingCropTwips. Every edit that emits a change goes
 * through noteChanged. noteChanged first lets countFrames copy a changed Frames box into its frame
 * set's count, and only then emits changed. markFramesCounted must follow any start or restart of
 * the Frames boxes, or the next noteChanged would take the start text for an edit. sceneSettings
 * then reads the document, with no window, into what the scene file is built from.
 */
#include "core/scene/SceneDocument.h"

#include "core/base/Numbers.h"
#include "core/scene/FrameSetFiles.h"
#include "core/scene/SceneFrameFiles.h"

SceneSettings::Trigger startingTriggerValues()
{
    SceneSettings::Trigger t;
    t.frames = QStringLiteral("1");
    t.speed = QStringLiteral("100");
    return t;
}

SceneSettings::Extra startingExtraValues()
{
    SceneSettings::Extra e;
    e.random = QStringLiteral("100");
    e.frames = QStringLiteral("1");
    e.delayFrame = QStringLiteral("1");
    e.delay = QStringLiteral("3");
    e.speed = QStringLiteral("100");
    e.loop = true;
    e.delayAtEnd = true;
    return e;
}

SceneSettings::Child startingChildValues()
{
    SceneSettings::Child c;
    c.frames = QStringLiteral("7");
    c.random = QStringLiteral("100");
    c.atStart = true;
    return c;
}

SceneSettings::FullAnim startingFullAnimValues()
{
    SceneSettings::FullAnim a;
    a.frames = QStringLiteral("7");
    a.speed = QStringLiteral("70");
    a.delay = QStringLiteral("3");
    a.random = QStringLiteral("0");
    a.delayAtEnd = true;
    a.loop = true;
    a.talkAtEnd = true;
    a.speedChance = QStringLiteral("50");
    a.minSpeed = QStringLiteral("1");
    a.maxSpeed = QStringLiteral("100");
    return a;
}

SceneSettings::Sounds startingSoundValues()
{
    SceneSettings::Sounds s;
    s.sound1Chance = QStringLiteral("0");
    s.sound1LoopDelay = QStringLiteral("1");
    s.sound2Chance = QStringLiteral("30");
    s.sound3Chance = QStringLiteral("30");
    return s;
}

// Values are in twips, 15 to a pixel, so the main mouth's rectangle starts at pixel 342, 446 and
// is 57 by 41 pixels (5130 / 15, 6690 / 15, 855 / 15, 615 / 15).
QRectF startingCropTwips(CanvasLayer layer)
{
    switch (layer) {
    case LayerMainMouth: return {5130, 6690, 855, 615};
    case LayerMainBlink: return {4995, 6735, 855, 615};
    case LayerUserMouth: return {5115, 6795, 855, 615};
    case LayerUserBlink: return {4950, 6750, 855, 615};
    case LayerExtraAnim: return {3720, 3165, 1035, 705};
    case LayerTriggerAnim: return {3900, 3255, 855, 615};
    case LayerBrowAnim: return {0, 3135, 855, 615};
    }
    // A value outside the listed layers gets an empty rectangle.
    return {};
}

namespace {

SceneDialogValues startingDialogs()
{
    SceneDialogValues d;
    d.trigger = startingTriggerValues();
    d.extra = startingExtraValues();
    d.child = startingChildValues();
    d.fullAnim = startingFullAnimValues();
    d.sounds = startingSoundValues();
    return d;
}

} // namespace

void applyChildFrameSource(SceneState &state, SceneDialogValues &dialogs, ChildFrameSource source)
{
    // The source is recorded even when Unchosen; ChildAutoCropOn and the preloaded name then keep
    // whatever an earlier choice left.
    dialogs.childBoxes.source = source;
    if (source == ChildFrameSource::Unchosen)
        return;
    // Preloaded turns the cut off but keeps ChildPreloadName; only AutoCrop clears it.
    state.ChildAutoCropOn = toFlag(source == ChildFrameSource::AutoCrop);
    if (source == ChildFrameSource::AutoCrop)
        state.ChildPreloadName = QString();
}

SceneDocument::SceneDocument() : m_dialogs(startingDialogs())
{
    for (int layer = 0; layer < CanvasLayerCount; ++layer)
        m_crops[layer] = startingCropTwips(CanvasLayer(layer));
    // The start texts count as followed, so the first noteChanged leaves the frame sets' counts as
    // SceneState starts them instead of writing the boxes' "1" into them.
    markFramesCounted();
}

void SceneDocument::setCropTwips(CanvasLayer layer, const QRectF &twips)
{
    // Setting the same rectangle again returns without emitting changed.
    if (m_crops[layer] == twips)
        return;
    m_crops[layer] = twips;
    noteChanged();
}

void SceneDocument::setCutFrames(CanvasLayer layer, const QList<QImage> &frames)
{
    // Unlike the crop, the frames are not compared: every call emits changed.
    m_cutFrames[layer] = frames;
    noteChanged();
}

void SceneDocument::forgetDesigner(CanvasLayer layer)
{
    m_crops[layer] = startingCropTwips(layer);
    m_cutFrames[layer].clear();
    noteChanged();
}

void SceneDocument::restartTriggerValues()
{
    m_dialogs.trigger = startingTriggerValues();
    // The box is back at "1"; marking it followed keeps the trigger set's count as it was, and
    // nothing is emitted.
    markFramesCounted();
}

void SceneDocument::restartExtraValues()
{
    m_dialogs.extra = startingExtraValues();
    markFramesCounted();
}

void SceneDocument::restartChildValues()
{
    m_dialogs.child = startingChildValues();
    // The boxes go back to Unchosen with automatic crop offered, but this call leaves
    // ChildAutoCropOn in the state as it was, since applyChildFrameSource is not called.
    m_dialogs.childBoxes = ChildDialogBoxes();
    noteChanged();
}

void SceneDocument::restartFullAnimValues()
{
    m_dialogs.fullAnim = startingFullAnimValues();
    // Neither a count nor changed follows, as no frame set follows the full-background Frames box.
    m_dialogs.fullAnimNameBox.clear();
}

void SceneDocument::chooseChildFrames(ChildFrameSource source)
{
    // Choosing the source already held emits nothing.
    if (m_dialogs.childBoxes.source == source)
        return;
    applyChildFrameSource(m_state, m_dialogs, source);
    noteChanged();
}

std::optional<int16_t> SceneDocument::endSeriesAtCount(AnimFrameSet SceneState::*set, const QString &countText)
{
    AnimFrameSet &series = m_state.*set;
    // With no folder loaded the series is left alone, whatever the count says.
    if (series.FrameFolder.toText().isEmpty())
        return std::nullopt;
    const auto count = toInt16(countText);
    // An unset FirstFrame reads as 0, so a count still gives a last frame counted from 0.
    const auto first = wholeNumber16(series.FirstFrame);
    // Both the count and the first frame must read as 16-bit numbers; when either does not,
    // nothing is written and nothing is returned.
    const auto last = count && first ? lastFrameOf(*first, *count) : std::nullopt;
    // LastFrame is written and changed emitted only when it differs (an unreadable LastFrame
    // counts as different); the last frame is returned either way.
    if (last && wholeNumber16(series.LastFrame) != last) {
        series.LastFrame = Value::integer(*last);
        noteChanged();
    }
    return last;
}

void SceneDocument::offerChildAutoCrop()
{
    if (m_dialogs.childBoxes.autoCropOffered)
        return;
    m_dialogs.childBoxes.autoCropOffered = true;
    noteChanged();
}

void SceneDocument::resetWizard()
{
    SceneState &s = m_state;
    // SceneHasSmile, SceneHasBrow, SceneHasTrigger and SceneHasChildAnim are not among the flags
    // this line clears.
    s.SceneHasMainBlink = s.SceneHasUser = s.SceneHasExtraAnim = s.SceneHasAltImage = s.SceneHasFullAnim = FlagOff;
    s.clearPlacedFlags();
    noteChanged();
}

void SceneDocument::reset()
{
    m_state = SceneState();
    m_dialogs = startingDialogs();
    for (int layer = 0; layer < CanvasLayerCount; ++layer) {
        m_crops[layer] = startingCropTwips(CanvasLayer(layer));
        m_cutFrames[layer].clear();
    }
    // Marked before noteChanged, so countFrames finds no changed box and the fresh state's frame
    // counts stay as SceneState starts them.
    markFramesCounted();
    noteChanged();
}

void SceneDocument::noteChanged()
{
    // Counts are updated before the emit, so a slot reading a frame set during changed sees the
    // count of the current box.
    countFrames();
    emit changed();
}

void SceneDocument::countFrames()
{
    // A box emptied or holding no count leaves the count as it was.
    if (m_dialogs.extra.frames != m_countedExtraFrames) {
        m_countedExtraFrames = m_dialogs.extra.frames;
        if (const auto count = toInt16(m_countedExtraFrames))
            m_state.ExtraFrameSet.FrameCount = Value::integer(*count);
    }
    if (m_dialogs.trigger.frames != m_countedTriggerFrames) {
        m_countedTriggerFrames = m_dialogs.trigger.frames;
        // toInt16 only tests the text here; the trigger count keeps the text as typed, not the
        // number.
        if (toInt16(m_countedTriggerFrames))
            m_state.TriggerFrameSet.FrameCount = m_countedTriggerFrames;
    }
}

void SceneDocument::markFramesCounted()
{
    m_countedExtraFrames = m_dialogs.extra.frames;
    m_countedTriggerFrames = m_dialogs.trigger.frames;
}

SceneDocument &sceneDocument()
{
    // Built on the first call and kept until the program ends; every caller gets this same object.
    static SceneDocument document;
    return document;
}

SceneState &scene() { return sceneDocument().state(); }

void resetSceneState() { sceneDocument().reset(); }

// The layer flags and the placements are copied whatever their values.
SceneSettings sceneSettings(const SceneDocument &document, const QString &name)
{
    const SceneState &s = document.state();
    const SceneDialogValues &d = document.dialogs();
    SceneSettings out;
    out.name = name;
    out.isDesktop = isFlagOn(s.SceneIsDesktop);
    out.hasSmile = isFlagOn(s.SceneHasSmile);
    out.hasMainBlink = isFlagOn(s.SceneHasMainBlink);
    out.hasBrow = isFlagOn(s.SceneHasBrow);
    out.hasUser = isFlagOn(s.SceneHasUser);
    out.hasUserBlink = s.userBlinkOn();
    out.hasTrigger = isFlagOn(s.SceneHasTrigger);
    out.hasExtraAnim = isFlagOn(s.SceneHasExtraAnim);
    out.extraHasAlpha = isFlagOn(s.ExtraHasAlpha);
    out.hasChildAnim = isFlagOn(s.SceneHasChildAnim);
    out.childAutoCrop = isFlagOn(s.ChildAutoCropOn);
    out.hasFullAnim = isFlagOn(s.SceneHasFullAnim);
    out.hasAltImage = isFlagOn(s.SceneHasAltImage);
    out.extraDelayAt = isFlagOn(s.ExtraDelayAtOn);

    const auto &p = s.LayerPlacements;
    out.mainMouth = p[LayerMainMouth];
    out.mainBlink = p[LayerMainBlink];
    out.brow = p[LayerBrowAnim];
    out.userMouth = p[LayerUserMouth];
    out.userBlink = p[LayerUserBlink];
    out.trigger = p[LayerTriggerAnim];
    out.extra = p[LayerExtraAnim];

    // A group's values are given only when the group is written.
    if (out.hasTrigger)
        out.triggerAnim = d.trigger;
    if (out.hasExtraAnim)
        out.extraAnim = d.extra;
    // The child group takes the preloaded frame's name from the state's ChildPreloadName, not from
    // the dialog's own preloadName.
    if (out.hasChildAnim) {
        out.childAnim = d.child;
        out.childAnim.preloadName = s.ChildPreloadName.toText();
    }
    if (out.hasFullAnim)
        out.fullAnim = d.fullAnim;
    // The sound values are copied whatever the flags.
    out.sounds = d.sounds;
    return out;
}
