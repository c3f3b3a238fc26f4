// Facts about the device the game runs on.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class SystemInfo {
public:
    /// A stable identifier of this machine for this game: 32 lower-case hex characters
    /// derived (SHA-256 with an application salt) from /etc/machine-id, so the raw machine
    /// id is never revealed. Without a machine id, a random id kept in
    /// Paths::DataDir()/device-id. Computed once per run.
    static std::string deviceUniqueIdentifier();

    /// The rule behind deviceUniqueIdentifier with its inputs made explicit: the first
    /// readable, non-empty file of `machineIdFiles` gives the id, else the random id kept in
    /// `fallbackDir`/device-id (created when missing or malformed).
    static std::string ComputeDeviceIdentifier(
        std::initializer_list<std::filesystem::path> machineIdFiles,
        const std::filesystem::path& fallbackDir);
};

namespace detail {
/// SHA-256 of `data`.
std::array<std::uint8_t, 32> Sha256(std::string_view data);
std::string ToHex(const std::uint8_t* bytes, std::size_t count);
}  // namespace detail

}  // namespace engine
