/*
 * Compares terminal colours and puts them into words for test output, looking only at the fields
 * that the colour's kind gives a meaning to.
 */
#include "harness/cell.h"

namespace e2e {

bool Color::operator==(const Color& other) const {
    if (kind != other.kind) return false;
    switch (kind) {
    case Kind::Default:
        return true;
    case Kind::Indexed:
        // Two indexed colours with the same index are equal whatever their red, green and blue
        // hold.
        return index == other.index;
    case Kind::Rgb:
        return red == other.red && green == other.green && blue == other.blue;
    }
    return false;
}

std::string Color::describe() const {
    switch (kind) {
    case Kind::Default:
        return "default";
    case Kind::Indexed:
        return "palette " + std::to_string(index);
    case Kind::Rgb:
        return "rgb(" + std::to_string(red) + "," + std::to_string(green) + "," +
               std::to_string(blue) + ")";
    }
    return "?";
}

}  // namespace e2e
