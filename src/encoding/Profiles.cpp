/*
 * Reads and writes the encoder controls as INI profile files and builds the list shown in the
 * profile box. WriteProfile stores each control as an item index, a typed text or a value under
 * the MAIN, VIDEO, AUDIO, ADDITIONAL and SUBTITLES sections. ApplyProfile reads them back and
 * checks each value against its box or range: a missing key leaves the control as it was, while a
 * bad value is ignored, clamped or replaced by a fallback. GetProfiles merges the user and shipped
 * folders, keeps files whose AppName and AppVer match, and orders them by SortIndex. The box lists
 * two fixed entries first, so profile i sits at box index i + 2.
 */
#include "encoding/Profiles.h"

#include <algorithm>
#include <cmath>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "encoding/ControlLists.h"
#include "encoding/EncoderControls.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"
#include "support/FileUtils.h"
#include "support/IniFile.h"
#include "support/NumberText.h"
#include "support/TextUtils.h"

namespace {

const QString SecMain = QStringLiteral("MAIN");
const QString SecVideo = QStringLiteral("VIDEO");
const QString SecAudio = QStringLiteral("AUDIO");
const QString SecAdditional = QStringLiteral("ADDITIONAL");
const QString SecSubtitles = QStringLiteral("SUBTITLES");
// Double quotes in the additional parameters are stored as this entity on writing and turned back
// into quotes in ApplyProfile.
const QString QuoteEntity = QStringLiteral("&quot;");

// Ranges of the numeric controls.
constexpr int ResMin = 2, ResMax = 150000;
constexpr int CropMin = 0, CropMax = 5000;
constexpr int BrightnessMin = -20, BrightnessMax = 20, BrightnessDefault = 0;
constexpr int SaturationMin = 1, SaturationMax = 30, SaturationDefault = 10;
constexpr int VolumeMin = 0, VolumeMax = 300;
constexpr int HoursMax = 10, MinSecMax = 60, MsMax = 999;
constexpr int RotateDefault = 180;

// The Auto text of a box: its item 0, or the string table's.
QString AutoText(const TComboState& box)
{
    // A box with an empty list falls back to the string table's Auto text, with "Auto" passed to
    // TextOr.
    return box.Items.isEmpty() ? TextOr(Lang().Main.Auto, "Auto") : box.Items.first();
}

bool IsAutoText(const TComboState& box, const QString& text)
{
    // Both sides go through UpperTrim, so the typed text is compared in the same form as the box's
    // Auto text.
    return UpperTrim(text) == UpperTrim(AutoText(box));
}

QString IntTextOrEmpty(const QString& text)
{
    const QString t = text.trimmed();
    // Text that is not an integer, such as the Auto text, gives an empty string, which the writer
    // stores as an empty value.
    return IsIntText(t) ? QString::number(TextToInt(t)) : QString();
}

// ---- writing ----------------------------------------------------------------

void WriteBoolKey(TIniFile& ini, const QString& sec, const QString& key, bool value)
{
    ini.WriteString(sec, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString ResolutionKeyText(const TComboState& box)
{
    // Item 0 is Auto and item 1 is Custom. Index -1 (typed text that is not listed) is also
    // written as Auto.
    if (box.ItemIndex <= 0)
        return QStringLiteral("Auto");
    if (box.ItemIndex == 1)
        return QStringLiteral("Custom");
    // A preset item is written by its text, so ReadResolutionKey finds it again by name even if
    // the list order changes.
    return box.ItemIndex < box.Items.size() ? box.Items[box.ItemIndex] : box.Text;
}

QString AdditionalParamsText(const QStringList& lines)
{
    // The memo lines are joined with blanks into one INI value; reading gives back one line, not
    // the original line breaks.
    QString text = lines.join(QLatin1Char(' ')).trimmed();
    text.replace(QLatin1Char('"'), QuoteEntity);
    return text;
}

// ---- reading ----------------------------------------------------------------

// A key's text when it is present.
bool ReadKey(const TIniFile& ini, const QString& sec, const QString& key, QString& value)
{
    // The presence check tells an absent key apart from one that is present but empty; callers
    // treat an empty value as a real setting.
    if (!ini.ValueExists(sec, key))
        return false;
    value = ini.ReadString(sec, key);
    return true;
}

// A key's integer when it is present and a number.
bool ReadIntKey(const TIniFile& ini, const QString& sec, const QString& key, int& value)
{
    QString text;
    if (!ReadKey(ini, sec, key, text))
        return false;
    const QString t = text.trimmed();
    // A value that is not an integer counts as absent, so the control keeps its current value.
    if (!IsIntText(t))
        return false;
    value = TextToInt(t);
    return true;
}

void ReadBoolKey(const TIniFile& ini, const QString& sec, const QString& key, bool& value)
{
    int v = 0;
    if (ReadIntKey(ini, sec, key, v))
        value = v != 0;
}

void ReadClampedKey(const TIniFile& ini, const QString& sec, const QString& key, int low, int high, int& value)
{
    int v = 0;
    if (ReadIntKey(ini, sec, key, v))
        value = ClampInt(v, low, high);
}

// A position outside its range takes the fallback.
void ReadRangeKey(const TIniFile& ini, const QString& sec, const QString& key, int low, int high, int fallback,
                  int& value)
{
    int v = 0;
    if (ReadIntKey(ini, sec, key, v))
        value = (v < low || v > high) ? fallback : v;
}

void SelectIndex(TComboState& box, int index)
{
    // Any other index outside the list leaves the box unchanged.
    if (index >= 0 && index < box.Items.size()) {
        box.ItemIndex = index;
        box.Text = box.Items[index];
    } else if (index == 0) {
        // A box without a list: item 0 is the Auto text.
        box.ItemIndex = 0;
        box.Text = AutoText(box);
    }
}

bool IsValidIndex(const TComboState& box, int index)
{
    return index >= 0 && index < box.Items.size();
}

// An index key: set when it is an index of the box, else the box is left.
void ReadIndexKey(const TIniFile& ini, const QString& sec, const QString& key, TComboState& box)
{
    int v = 0;
    if (ReadIntKey(ini, sec, key, v) && IsValidIndex(box, v))
        SelectIndex(box, v);
}

// An index key with a limit: a number at or past the limit (or no index of
// the box) selects item 0.
void ReadLimitedIndexKey(const TIniFile& ini, const QString& sec, const QString& key, int limit, TComboState& box)
{
    int v = 0;
    if (!ReadIntKey(ini, sec, key, v))
        return;
    // With limit 3, for example, a stored 2 selects item 2 when the box lists it, while a 5
    // selects item 0.
    SelectIndex(box, (v < limit && IsValidIndex(box, v)) ? v : 0);
}

// Selects the item of that text, inserting it as item 1 when the box does
// not list it yet.
void SelectOrInsert(TComboState& box, const QString& text)
{
    int index = box.Items.indexOf(text);
    if (index < 0) {
        // qMin keeps the insert position valid: in an empty list the text becomes item 0,
        // otherwise item 1, right after Auto.
        index = qMin(1, int(box.Items.size()));
        box.Items.insert(index, text);
    }
    box.ItemIndex = index;
    box.Text = text;
}

// Bitrates and sampling: a positive integer is selected, anything else
// selects Auto.
void ReadNumberItemKey(const TIniFile& ini, const QString& sec, const QString& key, TComboState& box)
{
    QString text;
    if (!ReadKey(ini, sec, key, text))
        return;
    const QString t = RemoveSpaces(text);
    // A stored 0, a negative number or text selects Auto; a positive number is re-rendered through
    // TextToInt before it is selected or inserted.
    if (IsIntText(t) && TextToInt(t) > 0)
        SelectOrInsert(box, QString::number(TextToInt(t)));
    else
        SelectIndex(box, 0);
}

// A constant quality selects its item of the bitrate box (inserted as item 1
// when the box lacks it) in place of the bitrate. 0, a missing key or a value
// outside the quality range leave the bitrate that "VideoBitrate" gave:
// profiles written before the key keep their meaning.
void ReadVideoQualityKey(const TIniFile& ini, TComboState& box)
{
    int quality = 0;
    if (ReadIntKey(ini, SecVideo, QStringLiteral("VideoQuality"), quality) && quality >= kMinVideoQuality
        && quality <= kMaxVideoQuality)
        SelectOrInsert(box, VideoQualityItem(quality));
}

// The frame rate: a positive decimal number (either mark) is selected, the
// item of the same value when the box has one; anything else selects Auto.
void ReadFpsKey(const TIniFile& ini, TComboState& box)
{
    QString text;
    if (!ReadKey(ini, SecVideo, QStringLiteral("VideoFPS"), text))
        return;
    QString t = RemoveSpaces(text);
    // A comma is taken as the decimal mark, so "29,97" is read as "29.97".
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Only digits with at most one point match, such as "25", "25." or ".5"; signs and exponents
    // give 0 and thus Auto.
    static const QRegularExpression decimal(QStringLiteral("^(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const double value = decimal.match(t).hasMatch() ? TextToFloatDef(t, 0) : 0;
    // The negated comparison also catches NaN, and the finiteness check rules out values too large
    // to convert.
    if (!(value > 0) || !std::isfinite(value)) {
        SelectIndex(box, 0);
        return;
    }
    // The loop starts at 1 to skip Auto, and items are matched by value, so "25.0" selects an item
    // "25" instead of adding a duplicate.
    for (int i = 1; i < box.Items.size(); ++i) {
        if (TextToFloatDef(box.Items[i], -1) == value) {
            SelectIndex(box, i);
            return;
        }
    }
    // The cleaned text with a point is inserted, not the raw key text.
    SelectOrInsert(box, t);
}

// A typed-text box set to a text: the item of that text is selected when the
// box has one.
void SetBoxText(TComboState& box, const QString& text)
{
    box.Text = text;
    // indexOf gives -1 when the text is not listed, which marks the box as holding typed text.
    box.ItemIndex = box.Items.indexOf(text);
}

void ReadResolutionKey(const TIniFile& ini, TComboState& box)
{
    QString text;
    if (!ReadKey(ini, SecVideo, QStringLiteral("Resolution"), text))
        return;
    int index = 0;
    if (text == QLatin1String("Custom"))
        index = 1;
    else if (text != QLatin1String("Auto")) {
        // The search starts at 2, so a preset name cannot match Auto or Custom; an unknown name
        // falls back to Auto.
        const int found = box.Items.indexOf(text, 2);
        index = found >= 2 ? found : 0;
    }
    SelectIndex(box, index);
}

// SortIndex: a number with "." as decimal point; -1 when missing or not one.
double ParseSortIndex(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : -1;
}

// A colour as a decimal number, "$" or "0x" hexadecimal; "not set" for
// anything that is not a colour of the form $00BBGGRR.
quint32 ParseProfileColor(const QString& text)
{
    QString t = text.trimmed();
    int base = 10;
    if (t.startsWith(QLatin1Char('$'))) {
        t.remove(0, 1);
        base = 16;
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        t.remove(0, 2);
        base = 16;
    }
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, base);
    // A stored "$FF" gives 255 (red in $00BBGGRR). A value above 0xFFFFFF or a negative value
    // gives not set.
    return ok && v >= 0 && v <= 0xFFFFFF ? quint32(v) : ProfileColorNotSet;
}

bool IsLastProfile(const QString& path, const QString& lastProfileFile)
{
    const QFileInfo fi(path);
    // The last-session file is recognised by its short name in any folder, or otherwise by its
    // cleaned absolute path.
    if (fi.fileName().compare(LastProfileShortName, Qt::CaseInsensitive) == 0)
        return true;
    return !lastProfileFile.isEmpty() &&
           QDir::cleanPath(fi.absoluteFilePath()) == QDir::cleanPath(QFileInfo(lastProfileFile).absoluteFilePath());
}

// Three digits at a fixed place as one colour channel.
bool ReadChannel(const QString& text, int pos, int& channel)
{
    const QString part = text.mid(pos, 3);
    // Exactly three digits are needed. Larger values such as 300 are capped at 255.
    if (part.size() != 3 || !IsDigitChar(part[0]) || !IsDigitChar(part[1]) || !IsDigitChar(part[2]))
        return false;
    channel = qMin(255, part.toInt());
    return true;
}

bool ReadMarker(const QString& text, const QString& marker, quint32& color)
{
    const int p = text.indexOf(marker);
    if (p < 0)
        return false;
    // The channels are read at fixed offsets 0, 4 and 8 after the marker, so the character between
    // them is not checked. "[clb=010,020,030" gives 0x1E140A.
    const int start = p + marker.size();
    int r = 0, g = 0, b = 0;
    if (!ReadChannel(text, start, r) || !ReadChannel(text, start + 4, g) || !ReadChannel(text, start + 8, b))
        return false;
    color = quint32(r) | (quint32(g) << 8) | (quint32(b) << 16);
    return true;
}

}  // namespace

void WriteProfile(const TEncoderControls& c, TIniFile& ini, const QString& displayName, const QString& profileType,
                  const QString& sortIndex)
{
    // AP_AddProfile lists a file only when these two values match the program's.
    ini.WriteString(SecMain, QStringLiteral("AppName"), ProfileAppName);
    ini.WriteString(SecMain, QStringLiteral("AppVer"), ProfileAppVer);
    ini.WriteString(SecMain, QStringLiteral("DisplayName"), displayName);
    // An empty sortIndex writes no key; a file without one is listed with SortIndex -1.
    if (!sortIndex.isEmpty())
        ini.WriteString(SecMain, QStringLiteral("SortIndex"), sortIndex);
    ini.WriteString(SecMain, QStringLiteral("Type"), profileType);

    const QString& v = SecVideo;
    ini.WriteInteger(v, QStringLiteral("VideoCodec"), c.cbVideoCodec.ItemIndex);
    // Both video keys come from the same box text; on reading, a valid VideoQuality takes the
    // place of the bitrate.
    ini.WriteString(v, QStringLiteral("VideoBitrate"), IntTextOrEmpty(c.cbVideoBitrate.Text));
    ini.WriteInteger(v, QStringLiteral("VideoQuality"), VideoQualityOfText(c.cbVideoBitrate.Text));
    // Auto is stored as an empty value, which ReadFpsKey and the aspect reader turn back into
    // Auto.
    ini.WriteString(v, QStringLiteral("VideoFPS"),
                    IsAutoText(c.cbVideoFPS, c.cbVideoFPS.Text) ? QString() : c.cbVideoFPS.Text.trimmed());
    ini.WriteString(v, QStringLiteral("VideoAspect"),
                    IsAutoText(c.cbVideoAspect, c.cbVideoAspect.Text) ? QString() : c.cbVideoAspect.Text.trimmed());
    WriteBoolKey(ini, v, QStringLiteral("Video2Pass"), c.chVideo2Pass);
    ini.WriteString(v, QStringLiteral("EncoderThreads"), IntTextOrEmpty(c.cbVideoThreads.Text));
    ini.WriteInteger(v, QStringLiteral("x264Profile"), c.cbx264Profile.ItemIndex);
    ini.WriteInteger(v, QStringLiteral("x264Level"), c.cbx264Level.ItemIndex);
    ini.WriteInteger(v, QStringLiteral("VideoPreset"), c.cbVideoPreset.ItemIndex);
    ini.WriteInteger(v, QStringLiteral("x264Tune"), c.cbx264Tune.ItemIndex);
    ini.WriteInteger(v, QStringLiteral("x265Tune"), c.cbx265Tune.ItemIndex);
    ini.WriteInteger(v, QStringLiteral("Interlacing"), c.cbInterlacing.ItemIndex);
    ini.WriteString(v, QStringLiteral("Resolution"), ResolutionKeyText(c.cbResolution));
    ini.WriteInteger(v, QStringLiteral("ResWidth"), c.udResWidth);
    ini.WriteInteger(v, QStringLiteral("ResHeight"), c.udResHeight);
    ini.WriteInteger(v, QStringLiteral("CropTop"), c.udCropTop);
    ini.WriteInteger(v, QStringLiteral("CropBottom"), c.udCropBottom);
    ini.WriteInteger(v, QStringLiteral("CropLeft"), c.udCropLeft);
    ini.WriteInteger(v, QStringLiteral("CropRight"), c.udCropRight);
    WriteBoolKey(ini, v, QStringLiteral("ConvertColors"), c.chConvertColors);
    ini.WriteInteger(v, QStringLiteral("ConvertColorsValue"), c.cbConvertColors.ItemIndex);
    WriteBoolKey(ini, v, QStringLiteral("Brightness"), c.chBrightness);
    ini.WriteInteger(v, QStringLiteral("BrightnessValue"), c.tbBrightness);
    WriteBoolKey(ini, v, QStringLiteral("Saturation"), c.chSaturation);
    ini.WriteInteger(v, QStringLiteral("SaturationValue"), c.tbSaturation);
    WriteBoolKey(ini, v, QStringLiteral("FlipHorizontal"), c.chFlipHorizontal);
    WriteBoolKey(ini, v, QStringLiteral("FlipVertical"), c.chFlipVertical);
    WriteBoolKey(ini, v, QStringLiteral("Negative"), c.chNegative);
    WriteBoolKey(ini, v, QStringLiteral("Rotate"), c.chRotate);
    const QString rotate = IntTextOrEmpty(c.cbRotate.Text);
    // A rotation that is not an integer is stored as the default 180.
    ini.WriteString(v, QStringLiteral("RotateValue"), rotate.isEmpty() ? QString::number(RotateDefault) : rotate);

    const QString& a = SecAudio;
    ini.WriteInteger(a, QStringLiteral("AudioCodec"), c.cbAudioCodec.ItemIndex);
    ini.WriteString(a, QStringLiteral("AudioBitrate"), IntTextOrEmpty(c.cbAudioBitrate.Text));
    ini.WriteString(a, QStringLiteral("AudioSampling"), IntTextOrEmpty(c.cbAudioSampling.Text));
    ini.WriteInteger(a, QStringLiteral("AudioChannels"), c.cbAudioChannels.ItemIndex);
    ini.WriteInteger(a, QStringLiteral("Volume"), c.tbAudioVolume);
    // Written only when on, so that a profile of the one-track kind reads
    // the same in a program without these keys.
    if (c.bAllAudioTracks)
        WriteBoolKey(ini, a, QStringLiteral("AllTracks"), true);
    else
        ini.DeleteKey(a, QStringLiteral("AllTracks"));
    if (c.bCopySameAudioCodec)
        WriteBoolKey(ini, a, QStringLiteral("CopySameCodec"), true);
    else
        ini.DeleteKey(a, QStringLiteral("CopySameCodec"));

    const QString& d = SecAdditional;
    ini.WriteString(d, QStringLiteral("AdditionalParams"), AdditionalParamsText(c.meParams));
    WriteBoolKey(ini, d, QStringLiteral("TimeStart"), c.chTimeStart);
    ini.WriteInteger(d, QStringLiteral("TimeStartH"), c.udTimeStartH);
    ini.WriteInteger(d, QStringLiteral("TimeStartM"), c.udTimeStartM);
    ini.WriteInteger(d, QStringLiteral("TimeStartS"), c.udTimeStartS);
    ini.WriteInteger(d, QStringLiteral("TimeStartMs"), c.udTimeStartMs);
    WriteBoolKey(ini, d, QStringLiteral("TimeEnd"), c.chTimeEnd);
    ini.WriteInteger(d, QStringLiteral("TimeEndH"), c.udTimeEndH);
    ini.WriteInteger(d, QStringLiteral("TimeEndM"), c.udTimeEndM);
    ini.WriteInteger(d, QStringLiteral("TimeEndS"), c.udTimeEndS);
    ini.WriteInteger(d, QStringLiteral("TimeEndMs"), c.udTimeEndMs);

    // 0 drop, 1 keep text subtitles.
    ini.WriteInteger(SecSubtitles, QStringLiteral("Mode"), c.cbSubtitles.ItemIndex == smKeepText ? 1 : 0);
    // Written only when on, so that a profile without it reads the same in
    // a program that does not know the key.
    if (c.chBurnForcedSubtitles)
        WriteBoolKey(ini, SecSubtitles, QStringLiteral("BurnForced"), true);
    else
        ini.DeleteKey(SecSubtitles, QStringLiteral("BurnForced"));
}

bool SaveProfile(const TEncoderControls& controls, const QString& presetFile, const QString& profileType,
                 const QString& sortIndex)
{
    TIniFile ini(presetFile);
    // The display name is the file's base name, so "My x264.ini" gives "My x264".
    WriteProfile(controls, ini, QFileInfo(presetFile).completeBaseName(), profileType, sortIndex);
    // The result is only the save outcome; WriteProfile itself reports nothing.
    return ini.Save(presetFile);
}

void ApplyProfile(const TIniFile& ini, TEncoderControls& c)
{
    const QString& v = SecVideo;
    ReadIndexKey(ini, v, QStringLiteral("VideoCodec"), c.cbVideoCodec);
    ReadNumberItemKey(ini, v, QStringLiteral("VideoBitrate"), c.cbVideoBitrate);
    // This must follow the VideoBitrate read so that a valid quality replaces the bitrate
    // selection.
    ReadVideoQualityKey(ini, c.cbVideoBitrate);
    ReadFpsKey(ini, c.cbVideoFPS);
    QString text;
    if (ReadKey(ini, v, QStringLiteral("VideoAspect"), text))
        SetBoxText(c.cbVideoAspect, text.trimmed().isEmpty() ? AutoText(c.cbVideoAspect) : text.trimmed());
    ReadBoolKey(ini, v, QStringLiteral("Video2Pass"), c.chVideo2Pass);
    if (ReadKey(ini, v, QStringLiteral("EncoderThreads"), text)) {
        const QString threads = IntTextOrEmpty(text);
        SetBoxText(c.cbVideoThreads, threads.isEmpty() ? AutoText(c.cbVideoThreads) : threads);
    }
    int profile = 0;
    if (ReadIntKey(ini, v, QStringLiteral("x264Profile"), profile))
        SelectIndex(c.cbx264Profile, IsValidIndex(c.cbx264Profile, profile) ? profile : 0);
    ReadIndexKey(ini, v, QStringLiteral("x264Level"), c.cbx264Level);
    ReadIndexKey(ini, v, QStringLiteral("VideoPreset"), c.cbVideoPreset);
    ReadIndexKey(ini, v, QStringLiteral("x264Tune"), c.cbx264Tune);
    ReadIndexKey(ini, v, QStringLiteral("x265Tune"), c.cbx265Tune);
    // Only indexes 0 to 2 are kept for interlacing, and only 0 and 1 for the colour conversion
    // below; a larger number selects item 0.
    ReadLimitedIndexKey(ini, v, QStringLiteral("Interlacing"), 3, c.cbInterlacing);
    ReadResolutionKey(ini, c.cbResolution);
    ReadClampedKey(ini, v, QStringLiteral("ResWidth"), ResMin, ResMax, c.udResWidth);
    ReadClampedKey(ini, v, QStringLiteral("ResHeight"), ResMin, ResMax, c.udResHeight);
    ReadClampedKey(ini, v, QStringLiteral("CropTop"), CropMin, CropMax, c.udCropTop);
    ReadClampedKey(ini, v, QStringLiteral("CropBottom"), CropMin, CropMax, c.udCropBottom);
    ReadClampedKey(ini, v, QStringLiteral("CropLeft"), CropMin, CropMax, c.udCropLeft);
    ReadClampedKey(ini, v, QStringLiteral("CropRight"), CropMin, CropMax, c.udCropRight);
    ReadBoolKey(ini, v, QStringLiteral("ConvertColors"), c.chConvertColors);
    ReadLimitedIndexKey(ini, v, QStringLiteral("ConvertColorsValue"), 2, c.cbConvertColors);
    ReadBoolKey(ini, v, QStringLiteral("Brightness"), c.chBrightness);
    ReadRangeKey(ini, v, QStringLiteral("BrightnessValue"), BrightnessMin, BrightnessMax, BrightnessDefault,
                 c.tbBrightness);
    ReadBoolKey(ini, v, QStringLiteral("Saturation"), c.chSaturation);
    ReadRangeKey(ini, v, QStringLiteral("SaturationValue"), SaturationMin, SaturationMax, SaturationDefault,
                 c.tbSaturation);
    ReadBoolKey(ini, v, QStringLiteral("FlipHorizontal"), c.chFlipHorizontal);
    ReadBoolKey(ini, v, QStringLiteral("FlipVertical"), c.chFlipVertical);
    ReadBoolKey(ini, v, QStringLiteral("Negative"), c.chNegative);
    ReadBoolKey(ini, v, QStringLiteral("Rotate"), c.chRotate);
    int rotate = 0;
    if (ReadIntKey(ini, v, QStringLiteral("RotateValue"), rotate)) {
        // RotateValue becomes typed text with no list index and no range check.
        c.cbRotate.Text = QString::number(rotate);
        c.cbRotate.ItemIndex = -1;
    }

    const QString& a = SecAudio;
    ReadIndexKey(ini, a, QStringLiteral("AudioCodec"), c.cbAudioCodec);
    ReadNumberItemKey(ini, a, QStringLiteral("AudioBitrate"), c.cbAudioBitrate);
    ReadNumberItemKey(ini, a, QStringLiteral("AudioSampling"), c.cbAudioSampling);
    ReadIndexKey(ini, a, QStringLiteral("AudioChannels"), c.cbAudioChannels);
    ReadClampedKey(ini, a, QStringLiteral("Volume"), VolumeMin, VolumeMax, c.tbAudioVolume);
    // A profile that sets the audio codec but was written before these keys
    // existed means one track, every stream converted as the codec box says.
    int codec = -1;
    // This reset must come before AllTracks and CopySameCodec are read, so keys that are present
    // still win.
    if (ReadIntKey(ini, a, QStringLiteral("AudioCodec"), codec) && IsValidIndex(c.cbAudioCodec, codec)) {
        c.bAllAudioTracks = false;
        c.bCopySameAudioCodec = false;
    }
    ReadBoolKey(ini, a, QStringLiteral("AllTracks"), c.bAllAudioTracks);
    ReadBoolKey(ini, a, QStringLiteral("CopySameCodec"), c.bCopySameAudioCodec);
    // The track box shows the mode: "All tracks" selected, or the track
    // chosen before (a profile stores no track number).
    SyncAudioTrackBox(c);

    const QString& d = SecAdditional;
    if (ReadKey(ini, d, QStringLiteral("AdditionalParams"), text)) {
        // This undoes AdditionalParamsText. An empty value clears the memo; otherwise the memo
        // gets one line.
        text.replace(QuoteEntity, QStringLiteral("\""));
        c.meParams = text.isEmpty() ? QStringList() : QStringList{text};
    }
    ReadBoolKey(ini, d, QStringLiteral("TimeStart"), c.chTimeStart);
    // Hours go up to 10, minutes and seconds up to 60, and milliseconds up to 999.
    ReadClampedKey(ini, d, QStringLiteral("TimeStartH"), 0, HoursMax, c.udTimeStartH);
    ReadClampedKey(ini, d, QStringLiteral("TimeStartM"), 0, MinSecMax, c.udTimeStartM);
    ReadClampedKey(ini, d, QStringLiteral("TimeStartS"), 0, MinSecMax, c.udTimeStartS);
    ReadClampedKey(ini, d, QStringLiteral("TimeStartMs"), 0, MsMax, c.udTimeStartMs);
    ReadBoolKey(ini, d, QStringLiteral("TimeEnd"), c.chTimeEnd);
    ReadClampedKey(ini, d, QStringLiteral("TimeEndH"), 0, HoursMax, c.udTimeEndH);
    ReadClampedKey(ini, d, QStringLiteral("TimeEndM"), 0, MinSecMax, c.udTimeEndM);
    ReadClampedKey(ini, d, QStringLiteral("TimeEndS"), 0, MinSecMax, c.udTimeEndS);
    ReadClampedKey(ini, d, QStringLiteral("TimeEndMs"), 0, MsMax, c.udTimeEndMs);

    // An unknown mode drops the subtitles (the safe choice).
    ReadLimitedIndexKey(ini, SecSubtitles, QStringLiteral("Mode"), smKeepText + 1, c.cbSubtitles);
    // A profile that sets the subtitle mode but was written before the
    // burn-in existed burns nothing in.
    int mode = 0;
    // As with audio, the reset comes before BurnForced is read, so a stored BurnForced=1 still
    // turns it on.
    if (ReadIntKey(ini, SecSubtitles, QStringLiteral("Mode"), mode))
        c.chBurnForcedSubtitles = false;
    ReadBoolKey(ini, SecSubtitles, QStringLiteral("BurnForced"), c.chBurnForcedSubtitles);
}

bool LoadProfile(const QString& presetFile, TEncoderControls& controls)
{
    // A missing file or a failed load leaves the controls untouched and returns false.
    if (!QFileInfo(presetFile).isFile())
        return false;
    TIniFile ini;
    if (!ini.Load(presetFile))
        return false;
    ApplyProfile(ini, controls);
    return true;
}

bool AP_AddProfile(const QString& fName, QList<TProfileInfo>& profiles)
{
    const QFileInfo fi(fName);
    if (!fi.isFile())
        return false;
    TIniFile ini;
    if (!ini.Load(fName))
        return false;
    const QString ver = ini.ReadString(SecMain, QStringLiteral("AppVer")).trimmed();
    const QString app = ini.ReadString(SecMain, QStringLiteral("AppName")).trimmed();
    // AppVer and AppName are trimmed and compared without regard to letter case; any other file is
    // skipped and gives false.
    if (ver.compare(ProfileAppVer, Qt::CaseInsensitive) != 0 || app.compare(ProfileAppName, Qt::CaseInsensitive) != 0)
        return false;
    TProfileInfo info;
    info.ShortFileName = fi.fileName();
    info.FileName = fi.absoluteFilePath();
    info.DisplayName = ini.ReadString(SecMain, QStringLiteral("DisplayName"));
    // A blank display name falls back to the file's base name.
    if (info.DisplayName.trimmed().isEmpty())
        info.DisplayName = fi.completeBaseName();
    info.SortIndex = ParseSortIndex(ini.ReadString(SecMain, QStringLiteral("SortIndex")));
    info.BgColor = ParseProfileColor(ini.ReadString(SecMain, QStringLiteral("BgColor")));
    info.FontColor = ParseProfileColor(ini.ReadString(SecMain, QStringLiteral("FontColor")));
    profiles.append(info);
    return true;
}

QList<TProfileInfo> GetProfiles(const QString& profilesDir, const QString& lastProfileFile,
                                const QString& shippedDir)
{
    QStringList files;
    if (!profilesDir.isEmpty())
        FindFiles(QStringLiteral("*.ini"), profilesDir, files, 0, true, true);
    // Shipped profiles are added only when the shipped folder differs from the user folder. A user
    // file with the same name, in any letter case, hides the shipped one.
    if (!shippedDir.isEmpty() && !profilesDir.isEmpty() && QDir(shippedDir) != QDir(profilesDir)) {
        QStringList shipped;
        FindFiles(QStringLiteral("*.ini"), shippedDir, shipped, 0, true, true);
        for (const QString& f : shipped) {
            const QString name = QFileInfo(f).fileName();
            const bool own = std::any_of(files.cbegin(), files.cend(), [&name](const QString& u) {
                return QFileInfo(u).fileName().compare(name, Qt::CaseInsensitive) == 0;
            });
            if (!own)
                files << f;
        }
    }
    const auto nameOf = [](const QString& f) { return QFileInfo(f).fileName(); };
    // Files are sorted by name ignoring case, then by exact name, then by full path, so the order
    // is total and does not depend on the folder scan.
    std::sort(files.begin(), files.end(), [&nameOf](const QString& x, const QString& y) {
        const QString a = nameOf(x), b = nameOf(y);
        const int c = a.compare(b, Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
        return a != b ? a < b : x < y;
    });
    QList<TProfileInfo> profiles;
    for (const QString& f : files)
        if (!IsLastProfile(f, lastProfileFile))
            AP_AddProfile(f, profiles);
    // stable_sort keeps the name order among equal SortIndex values, for example all profiles
    // without the key (-1).
    std::stable_sort(profiles.begin(), profiles.end(),
                     [](const TProfileInfo& x, const TProfileInfo& y) { return x.SortIndex < y.SortIndex; });
    return profiles;
}

QString FindProfileFile(const QString& name, const QString& profilesDir, const QString& shippedDir)
{
    const QString own = QDir(profilesDir).filePath(name);
    // The user folder wins. The shipped path is returned only when the file exists there alone;
    // otherwise the user path is returned even if it is missing.
    if (QFileInfo(own).isFile() || shippedDir.isEmpty())
        return own;
    const QString shipped = QDir(shippedDir).filePath(name);
    return QFileInfo(shipped).isFile() ? shipped : own;
}

QString ExpandProfileDisplayName(const QString& displayName)
{
    QString s = displayName;
    // A literal backslash-n or backslash-t in the stored name becomes a line break or a tab.
    s.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    s.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
    return s;
}

QStringList ProfileBoxItems(const QList<TProfileInfo>& profiles)
{
    const auto& m = Lang().Main;
    // These two fixed entries take box indexes 0 and 1, ahead of the profiles.
    QStringList items{TextOr(m.cbProfile_TheLastSessionSettings, "The last session settings"),
                      TextOr(m.cbProfile_DefaultSettings, "Encoder default settings")};
    for (const TProfileInfo& p : profiles)
        items << ExpandProfileDisplayName(p.DisplayName);
    return items;
}

QString ProfileFileForBoxIndex(int itemIndex, const QList<TProfileInfo>& profiles, const QString& profilesDir,
                               const QString& lastProfileFile)
{
    // Index 0 is the last session file; index 1 (encoder defaults) and negative indexes give an
    // empty path.
    if (itemIndex == 0)
        return lastProfileFile;
    if (itemIndex < 2 || profiles.isEmpty())
        return QString();
    // An index past the end of the list falls back to the first profile.
    const int entry = itemIndex - 2 < profiles.size() ? itemIndex - 2 : 0;
    if (!profiles[entry].FileName.isEmpty())
        return profiles[entry].FileName;
    // An entry without a full path is looked up by its short name in the user folder.
    return QDir(profilesDir).filePath(profiles[entry].ShortFileName);
}

int ProfileBoxIndexOf(const QString& fileName, const QList<TProfileInfo>& profiles)
{
    const QString shortName = QFileInfo(fileName).fileName();
    // The match is on the short name only and is case-sensitive; 0 (the last-session entry) is
    // returned when nothing matches.
    for (int i = 0; i < profiles.size(); ++i)
        if (profiles[i].ShortFileName == shortName)
            return i + 2;
    return 0;
}

QString UserProfileSortIndex(int listedCount)
{
    // With 5 profiles listed, the new one gets "-995". Ascending order places it before profiles
    // with SortIndex -1 or higher.
    return QString::number(listedCount - 1000);
}

TProfileItemLook ParseProfileItemLook(const QString& itemText)
{
    TProfileItemLook look;
    look.HasBackground = ReadMarker(itemText, QStringLiteral("[clb="), look.Background);
    look.HasFont = ReadMarker(itemText, QStringLiteral("[clf="), look.Font);
    int end = itemText.size();
    // The visible text ends at the first colour marker of either kind, and anything after it is
    // dropped.
    for (const QString& marker : {QStringLiteral("[clb="), QStringLiteral("[clf=")}) {
        const int p = itemText.indexOf(marker);
        if (p >= 0)
            end = qMin(end, p);
    }
    look.Text = itemText.left(end);
    return look;
}
