#pragma once
// The `sim challenge` and `sim menu` commands.
#include <CLI/CLI.hpp>
#include <functional>

// Adds both to `sim`. When one of them is parsed, `run` is set to what it does, returning the
// process's exit code.
void AddModeCommands(CLI::App& sim, std::function<int()>& run);
