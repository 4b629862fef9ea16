#pragma once

#include <string>

namespace game {

// One promoted game of the downloaded cross-promotion list. The JSON keys are the field names.
struct VideoData {
    std::string id;     // the promoted game's identifier; also its video's file name stem
    std::string name;   // the game's name, shown under the video
    std::string v;      // address of the video file
    std::string s;      // store link on platforms other than Android
    std::string m;      // store link on Android
    std::string region; // "cn" marks a promotion for the Chinese market; may be empty
    std::string path;   // the local video file; empty when the id cannot name a file

    // The store link for this platform.
    const std::string& url(bool android) const { return android ? m : s; }
};

} // namespace game
