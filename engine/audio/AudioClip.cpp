/*
 * Reads just enough of a WAV file to know its length, rate and channel count, and registers that
 * reader for ".wav" resources. LoadFile walks the chunk headers and builds a clip only when both
 * format and data were found. Samples stay undecoded until chunk() is first called, which asks
 * AudioSystem for mixer data that the destructor hands back.
 */
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/audio/AudioSystem.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip() = default;
AudioClip::~AudioClip() { AudioSystem::FreeChunk(chunk_); }

namespace {
// Little-endian: the bytes 68, 172, 0, 0 give 68 + 172 * 256 = 44100. The top byte is widened to
// unsigned first, since shifting 128 or more by 24 as an int would reach the sign bit.
std::uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, const std::string& name) {
    std::ifstream in(path, std::ios::binary);
    auto fail = [&](const std::string& why) {
        Log::Error(path + ": " + why);
        return std::shared_ptr<AudioClip>();
    };
    if (!in) return fail("cannot be opened");
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return fail("not a WAV file (no RIFF/WAVE header)");
    std::uint32_t byteRate = 0, dataSize = 0;
    int channels = 0, rate = 0;
    bool haveFmt = false, haveData = false;
    unsigned char head[8];
    // Chunks in any order; unknown ones (LIST, fact, ...) are skipped.
    while (!haveData && in.read(reinterpret_cast<char*>(head), 8)) {
        std::uint32_t size = U32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return fail("broken \"fmt \" chunk");
            channels = U16(fmt + 2);
            rate = static_cast<int>(U32(fmt + 4));
            byteRate = U32(fmt + 8);
            haveFmt = true;
            // Skips what is left of a longer format chunk plus the pad byte after an odd size:
            // size 18 skips 2 bytes.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(head, "data", 4) == 0) {
            dataSize = size;
            haveData = true;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    if (!haveFmt || !haveData) return fail("WAV without \"fmt \" or \"data\" chunk");
    if (byteRate == 0 || channels <= 0 || rate <= 0) return fail("WAV with an empty format (0 channels or rate)");
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->path = path;
    clip->frequency_ = rate;
    clip->channels_ = channels;
    // Bytes over bytes per second: 88200 at 176400 is 0.5 s.
    clip->length_ = static_cast<float>(dataSize) / static_cast<float>(byteRate);
    return clip;
}

void* AudioClip::chunk() {
    if (!chunkTried_) {
        // Set before the attempt, so a failed decode is not repeated and logged on each play.
        chunkTried_ = true;
        chunk_ = AudioSystem::LoadChunk(path);
    }
    return chunk_;
}

namespace {
const bool kClipLoader = [] {
    Resources::RegisterLoader<AudioClip>({".wav"}, [](const std::string& path, const std::string& key) {
        // The clip is named after the last part of its key; a key without a slash is used whole.
        auto slash = key.find_last_of('/');
        return AudioClip::LoadFile(path, key.substr(slash == std::string::npos ? 0 : slash + 1));
    });
    return true;
}();
}  // namespace

}  // namespace engine
