#pragma once
#include <memory>
#include <string>

namespace engine {

// A sound loaded from a WAV file: `Resources::Load<AudioClip>("Tamblewick/Audio/gold")` reads
// `Tamblewick/Audio/gold.wav`. The header is read in every run (length, format); the samples are decoded
// for the mixer only when a sound device is open.
class AudioClip {
public:
    AudioClip();
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    std::string name;
    std::string path;
    float length() const { return length_; }  // seconds
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }

    // Reads the file's header; null with an error line naming the file when it is not a usable WAV.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path, const std::string& name);

    // Mixer data (a Mix_Chunk), decoded on first play with a device; null otherwise.
    void* chunk();

private:
    float length_ = 0;
    int frequency_ = 0, channels_ = 0;
    void* chunk_ = nullptr;
    bool chunkTried_ = false;
};

}  // namespace engine
