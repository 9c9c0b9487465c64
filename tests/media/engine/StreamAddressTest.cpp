// The stream gate: which station addresses the media engine may open, read
// the way the engine reads them.
#include "media/engine/StreamAddress.h"

#include <gtest/gtest.h>

namespace {

struct AddressCase
{
    const char* pAddress;
    bool bPlayable;
};

TEST(StreamAddress, OpensNetworkStreamsOnly)
{
    const AddressCase cases[] = {
        // The network schemes, whatever their case.
        {"http://127.0.0.1/radio.mp3", true},
        {"https://radio.example/live?id=4", true},
        {"HTTP://radio.example/live", true},
        {"Https://radio.example/live", true},
        {"mms://radio.example/live", true},
        {"mmsh://radio.example/live", true},
        {"rtsp://radio.example/live", true},
        {"rtsps://radio.example/live", true},
        {"rtmp://radio.example/live", true},
        {"rtmps://radio.example/live", true},
        {"rtp://239.0.0.1:5004", true},
        {"udp://239.0.0.1:1234", true},
        {"srt://radio.example:9000", true},
        // What reaches this machine: files, filter graphs, devices, the engine's own sources.
        {"file:///home/user/tone.mp3", false},
        {"FILE:///home/user/tone.mp3", false},
        {"av://lavfi:sine,ladspa=file=CacheIcons/1.ico", false},
        {"av://lavfi:testsrc,split[a][b];[a][b]psnr=stats_file=/tmp/x", false},
        {"av://v4l2:/dev/video0", false},
        {"av://alsa:default", false},
        {"av://x11grab::0", false},
        {"dvb://channel", false},
        {"cdda://", false},
        {"dvd://", false},
        {"fd://0", false},
        {"fdclose://3", false},
        {"memory://text", false},
        {"lavf://file:///etc/passwd", false},
        {"ffmpeg://file:///etc/passwd", false},
        {"appending:///tmp/x", false},
        {"slice://0-10@file:///tmp/x", false},
        {"edl:///tmp/x", false},
        {"null://", false},
        {"mf://*.jpg", false},
        {"concat:a.mp3|b.mp3", false},
        {"subfile,,start,0,end,0,,:/etc/passwd", false},
        {"data:audio/mpeg;base64,AAAA", false},
        // Another scheme before a network one, or a network one without "//".
        {"file:http://radio.example/live", false},
        {"av:http://radio.example/live", false},
        {"http:file:///etc/passwd", false},
        {"http:/etc/passwd", false},
        {"http:radio.mp3", false},
        {"http//radio.example/live", false},
        // No scheme: a path, or a name the engine would look for on disk.
        {"", false},
        {"/home/user/tone.mp3", false},
        {"radio.mp3", false},
        {"CacheIcons/1.ico", false},
        {"://radio.example/live", false},
        {"-", false},
        // Not a scheme before the first ":".
        {"1http://radio.example/live", false},
        {"ht tp://radio.example/live", false},
        {"ht_tp://radio.example/live", false},
        {"h\xc3\xa9ttp://radio.example/live", false},
        // Whitespace and control characters, before or inside.
        {" http://radio.example/live", false},
        {"\thttp://radio.example/live", false},
        {"\nhttp://radio.example/live", false},
        {"http://radio.example/live\n", false},
        {"http://radio.example/live\rfile:///etc/passwd", false},
        {"http://radio.example/\x7f", false},
        {"http\x01://radio.example/live", false},
    };
    for (const AddressCase& address : cases) {
        EXPECT_EQ(CStreamAddress::IsPlayable(address.pAddress), address.bPlayable) << address.pAddress;
    }
}

TEST(StreamAddress, ReadsTheSchemeBeforeTheFirstColon)
{
    const struct
    {
        const char* pAddress;
        const char* pScheme;
    } cases[] = {
        {"HTTP://radio.example", "http"},
        {"file:http://radio.example", "file"},
        {"av://lavfi:sine", "av"},
        {"svn+ssh://host", "svn+ssh"},
        {"a.b-c://x", "a.b-c"},
        {"http", ""},
        {" http://radio.example", ""},
        {"1a://x", ""},
        {":x", ""},
        {"", ""},
        {"C:\\Radio\\tone.mp3", "c"},
    };
    for (const auto& address : cases) {
        EXPECT_EQ(CStreamAddress::Scheme(address.pAddress), address.pScheme) << address.pAddress;
    }
}

} // namespace
