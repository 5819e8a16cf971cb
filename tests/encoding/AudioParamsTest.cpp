// The audio piece: automatic bitrate, sampling, channels, volume, track map
// and the entries of the audio track box.
#include "common/EncodingFixtures.h"

#include "encoding/AudioParams.h"
#include "encoding/EncodingParams.h"

#include <gtest/gtest.h>

using namespace EncodingFixtures;

// Each row gives a source bitrate and a maximum for AutoAudioBitrate, with 128 and 80 as the other
// arguments. Sources up to 80 give 80. A source between steps rises to the next step: 100 gives
// 112 and 460 gives 512. A source above the maximum gives the maximum: 501 and 640 give 500, and
// 448 against 320 gives 320. 641 with a maximum of 9999 gives 128, the second argument.
TEST(AudioParams, AutomaticBitrateLadder)
{
    const struct {
        int source, maximum, expected;
    } cases[] = {
        {0, 500, 80},     {50, 500, 80},     {80, 500, 80},    {96, 500, 96},   {100, 500, 112},
        {192, 500, 192},  {460, 500, 512},   {500, 500, 512},  {501, 500, 500}, {640, 500, 500},
        {1000, 500, 500}, {448, 320, 320},   {200, 320, 224},  {641, 9999, 128},
        // Taken as an unsigned 16-bit value: 65536 + 100 reads as 100.
        {65636, 500, 112},
    };
    for (const auto& k : cases)
        EXPECT_EQ(AutoAudioBitrate(k.source, 128, 80, k.maximum), k.expected) << k.source << " max " << k.maximum;
    // The encoder name is matched after trimming and regardless of case, so " LibMp3Lame " gets
    // the 320 ceiling, while both AAC encoder names get 500.
    EXPECT_EQ(MaxAudioBitrate(" LibMp3Lame "), 320);
    EXPECT_EQ(MaxAudioBitrate("libfdk_aac"), 500);
    EXPECT_EQ(MaxAudioBitrate("aac"), 500);
}

// The volume slider counts hundredths. 150 reads as factor 1.50 and 25 as 0.25, always with two
// decimals, and the label form adds an x.
TEST(AudioParams, VolumeFactor)
{
    EXPECT_EQ(VolumeFactorText(150), "1.50");
    EXPECT_EQ(VolumeFactorText(25), "0.25");
    EXPECT_EQ(VolumeFactorText(300), "3.00");
    EXPECT_EQ(VolumeFactorText(0), "0.00");
    EXPECT_EQ(VolumeLabelText(100), "1.00x");
}

// Each case sets the codec, bitrate, sampling, channel and volume boxes and encodes a 640x480
// source whose audio runs at sourceKbps. It then compares the whole audio piece. The last Source
// argument, 1, is the stream that ends up in -map 0:1.
TEST(AudioParams, Pieces)
{
    struct Case {
        const char* name;
        int video, audio;
        const char* bitrate;   // nullptr: Auto
        const char* sampling;  // nullptr: Auto
        // Index 5 gives -ac 6 under AAC but -ac 2 under MP3, index 2 gives -ac 2, and index 0
        // writes no -ac at all.
        int channels;          // box index
        int volume;
        // This feeds the automatic bitrate. With Xvid the audio turns to MP3, so a source of 640
        // is capped at 320, while 96 stays 96 under AAC.
        int sourceKbps;
        const char* expected;
    } cases[] = {
        {"defaults", 0, 0, nullptr, nullptr, 0, 100, 192, "-c:a libfdk_aac -b:a 192k -async 1 -map 0:1"},
        {"source at 96", 0, 1, nullptr, nullptr, 0, 100, 96, "-c:a libfdk_aac -b:a 96k -async 1 -map 0:1"},
        {"Xvid picks MP3, at most 320", 2, 0, nullptr, nullptr, 5, 100, 640,
         "-c:a libmp3lame -b:a 320k -ac 2 -async 1 -map 0:1"},
        {"MP3 with six channels", 0, 2, "128", "44100", 5, 100, 192,
         "-c:a libmp3lame -b:a 128k -ar 44100 -ac 2 -async 1 -map 0:1"},
        {"AAC six channels", 0, 1, "384", "48000", 5, 100, 192,
         "-c:a libfdk_aac -b:a 384k -ar 48000 -ac 6 -async 1 -map 0:1"},
        {"volume 150", 0, 1, nullptr, nullptr, 2, 150, 192,
         "-c:a libfdk_aac -b:a 192k -ac 2 -af volume=1.50 -async 1 -map 0:1"},
        {"volume 0", 0, 1, nullptr, nullptr, 0, 0, 192, "-c:a libfdk_aac -b:a 192k -af volume=0.00 -async 1 -map 0:1"},
        {"copy ignores the settings", 0, 3, "128", "44100", 2, 150, 192, "-c:a copy -map 0:1"},
        {"no audio", 0, 4, "128", "44100", 2, 150, 192, "-an"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Fresh controls are built each round, so a typed bitrate or sampling from one case never
        // carries into the next.
        TEncoderControls c = DefaultControls();
        Select(c.cbVideoCodec, k.video);
        Select(c.cbAudioCodec, k.audio);
        if (k.bitrate)
            Type(c.cbAudioBitrate, k.bitrate);
        if (k.sampling)
            Type(c.cbAudioSampling, k.sampling);
        Select(c.cbAudioChannels, k.channels);
        c.tbAudioVolume = k.volume;
        const TEncodingParams ep = Encode(c, Source(640, 480, 25, 1000, 0.1, k.sourceKbps, 0, 1));
        EXPECT_EQ(ep.ParamsAudio.toStdString(), k.expected);
        // The volume is recorded even where the piece leaves it out, as with copied or dropped
        // audio at 150.
        EXPECT_EQ(ep.AudioVolume, k.volume);
    }
}

// Audio index 0 encodes, 3 copies and 4 drops the audio, yet a typed bitrate that is no integer
// fails in all three. Each message is the box label, the typed text, a CRLF and the reason.
TEST(AudioParams, TypedValuesAreCheckedWhateverTheCodec)
{
    for (int audio : {0, 3, 4}) {
        SCOPED_TRACE(audio);
        TEncoderControls c = DefaultControls();
        Select(c.cbAudioCodec, audio);
        Type(c.cbAudioBitrate, "128 kbit");
        TEncodingParams ep = Encode(c, Source(640, 480, 25, 1000, 0.1));
        EXPECT_EQ(ep.ParamsAudio, "ERROR");
        ASSERT_EQ(ep.Errors.size(), 1);
        EXPECT_EQ(ep.Errors[0], "Audio bitrate: 128 kbit\r\nBitrate must be an integer value!");

        // Two bad texts give two errors, with the sampling one last. So the bitrate is checked
        // first, and its failure does not stop the sampling check.
        c = DefaultControls();
        Select(c.cbAudioCodec, audio);
        Type(c.cbAudioSampling, "44.1");
        Type(c.cbAudioBitrate, "x");
        ep = Encode(c, Source(640, 480, 25, 1000, 0.1));
        EXPECT_EQ(ep.ParamsAudio, "ERROR");
        EXPECT_EQ(ep.Errors.size(), 2);
        EXPECT_TRUE(ep.Errors.last().startsWith("Audio sampling frequency: 44.1\r\n"));
    }
}

// Unlike bitrate and sampling, a channel text that is no number raises no error. The channel count
// becomes -1 and no -ac is written.
TEST(AudioParams, ChannelTextThatIsNoNumberIsIgnored)
{
    TEncoderControls c = DefaultControls();
    Type(c.cbAudioChannels, "stereo please");
    const TEncodingParams ep = Encode(c, Source(640, 480, 25, 1000, 0.1));
    EXPECT_EQ(ep.AudioChannels, -1);
    EXPECT_FALSE(ep.ParamsAudio.contains("-ac"));
    EXPECT_NE(ep.ParamsAudio, "ERROR");
}

// The source's three audio streams sit at container indexes 1, 2 and 5. Track item 0 is Auto and
// maps the first stream, item n maps the n-th stream, and no selection (-1) maps nothing.
TEST(AudioParams, TrackMap)
{
    TVideoFileInfo source = Source(640, 480, 25, 1000, 0.1, 192, 0, 1);
    source.NumberOfAudioStreams = 3;
    source.AudioStreams[1].StreamIndex = 2;
    source.AudioStreams[2].StreamIndex = 5;
    TEncoderControls c = DefaultControls();
    c.cbAudioTrackNo.Items << "1: a" << "2: b" << "3: c";
    const struct {
        int track;
        const char* map;
    } cases[] = {{0, "-map 0:1"}, {1, "-map 0:1"}, {2, "-map 0:2"}, {3, "-map 0:5"},
                 // A track the converted file does not have: its first audio stream.
                 {4, "-map 0:1"},
                 {-1, ""}};
    for (const auto& k : cases) {
        c.cbAudioTrackNo.ItemIndex = k.track;
        EXPECT_EQ(GetMapParams(c, source), k.map) << k.track;
    }
    // With no audio streams there is nothing to map, whatever item is selected.
    source.NumberOfAudioStreams = 0;
    c.cbAudioTrackNo.ItemIndex = 2;
    EXPECT_EQ(GetMapParams(c, source), "");
}

// Each entry after Auto reads number, codec, bitrate, channels and language. A zero bitrate is
// left out, an empty language shows as (undefined), and the MP3 codec name is shortened to MP3.
TEST(AudioParams, TrackBoxEntries)
{
    TVideoFileInfo info = Source(640, 480, 25, 1000, 0.1);
    info.NumberOfAudioStreams = 3;
    info.AudioStreams[0].Codec = "AAC LC";
    info.AudioStreams[0].Bitrate = 192;
    info.AudioStreams[0].Channels = 6;
    info.AudioStreams[0].Language = "eng";
    info.AudioStreams[1].Codec = "MPEG Audio (MP3)";
    info.AudioStreams[1].Bitrate = 0;
    info.AudioStreams[1].Channels = 2;
    info.AudioStreams[2].Codec = "AC-3";
    info.AudioStreams[2].Bitrate = 640;
    info.AudioStreams[2].Channels = 6;
    info.AudioStreams[2].Language = "ger";
    const QStringList items = AudioTrackItems(info);
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0], "Auto (first audio track)");
    EXPECT_EQ(items[1], "1: AAC LC - 192 kbit/s - Channels: 6 - Language: eng");
    EXPECT_EQ(items[2], "2: MP3 - Channels: 2 - Language: (undefined)");
    EXPECT_EQ(items[3], "3: AC-3 - 640 kbit/s - Channels: 6 - Language: ger");

    // A cleared file still gets the Auto entry, so the box is never left empty.
    TVideoFileInfo empty;
    ClearFileInfo(empty);
    EXPECT_EQ(AudioTrackItems(empty), QStringList{"Auto (first audio track)"});
}
