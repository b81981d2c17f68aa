#pragma once
// The scoring zone of a delivery.
#include <string>

enum class Point : int { One = 0, Two = 1, Three = 2, Four = 3, Six = 4, Zero = 5 };

// Runs a zone is worth; 0 for Zero (the delivery is out).
inline int RunsOf(Point p) {
    switch (p) {
        case Point::One: return 1;
        case Point::Two: return 2;
        case Point::Three: return 3;
        case Point::Four: return 4;
        case Point::Six: return 6;
        case Point::Zero: return 0;
    }
    return 0;
}

inline const char* PointName(Point p) {
    switch (p) {
        case Point::One: return "One";
        case Point::Two: return "Two";
        case Point::Three: return "Three";
        case Point::Four: return "Four";
        case Point::Six: return "Six";
        case Point::Zero: return "Zero";
    }
    return "Zero";
}
