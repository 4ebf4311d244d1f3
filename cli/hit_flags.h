// One hit from the command line: a flag for every key of the batch protocol's
// catalogue, named after it (base_kb is --base-kb) and taking the same values.
#ifndef QUORVANE_HIT_FLAGS_H
#define QUORVANE_HIT_FLAGS_H

#include "hit_session.h"

#include <CLI/CLI.hpp>

#include <string>
#include <string_view>
#include <vector>

struct HitFlag {
    std::string key;
    std::string value;
    CLI::Option* option;
};

using HitFlags = std::vector<HitFlag>;

// "--" and the key with '-' for '_'.
std::string FlagName(std::string_view key);

// A key as a person may write it in a sweep or solve: as the key, or spelt as
// its flag with or without the leading "--".
std::string KeyOfName(std::string_view name);

// Adds one flag per key to `app`, under the heading `group`. The values are
// written into `flags` when the app parses.
void AddHitFlags(CLI::App& app, HitFlags& flags, const std::string& group);

// The flag for a key, or nullptr.
const HitFlag* FindHitFlag(const HitFlags& flags, std::string_view key);

bool FlagGiven(const HitFlag& flag);

// An error of AddHitValue, which names the key, made to name the key's flag.
std::string NameFlagInError(std::string_view key, std::string_view wrong);

// Adds every given flag to the request. Returns "" or what is wrong, naming
// the flag.
std::string ReadHitFlags(const HitFlags& flags, HitRequest& request);

#endif
