#pragma once
// The headless `cricket` links no window library: a window or a screenshot is the windowed program
// beside it, `cricket-window`, given the very same command line.

// Replaces this process with the windowed program; returns (an exit code) only if it cannot start.
int HandOffToWindow(char** argv);
