/*
 * Turns a list of named rectangles into property-list text: one dictionary per frame, then a
 * metadata dictionary with the texture's size and file name. Frames are sorted by name first, so
 * the order in which they were collected does not show in the text.
 */
#include "FrameList.h"

#include <algorithm>
#include <sstream>

namespace assetgen {

namespace {

// Works character by character on the input, so the ampersands it writes are not escaped again:
// "a&b" becomes "a&amp;b".
std::string escapeXml(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

// Writes key and value as they are; a value that may hold markup characters must be escaped by the
// caller.
void keyString(std::ostringstream& out, const char* indent, const std::string& key,
               const std::string& value) {
    out << indent << "<key>" << key << "</key>\n" << indent << "<string>" << value << "</string>\n";
}

}  // namespace

std::string encodeFrameList(const std::vector<FrameEntry>& frames, const std::string& textureFile,
                            int textureWidth, int textureHeight) {
    // Sorts a copy because the caller's list is const.
    std::vector<FrameEntry> sorted = frames;
    std::sort(sorted.begin(), sorted.end(),
              [](const FrameEntry& a, const FrameEntry& b) { return a.name < b.name; });
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    const char* in = "      ";
    for (const FrameEntry& f : sorted) {
        // A frame 58 wide and 68 high gives "{58,68}", used for the frame, the source rectangle
        // and the source size alike.
        const std::string size = "{" + std::to_string(f.w) + "," + std::to_string(f.h) + "}";
        out << "    <key>" << escapeXml(f.name) << "</key>\n    <dict>\n";
        keyString(out, in, "frame",
                  "{{" + std::to_string(f.x) + "," + std::to_string(f.y) + "}," + size + "}");
        // Frames are untrimmed, so the offset is zero and the source rectangle starts at the
        // origin with the full size.
        keyString(out, in, "offset", "{0,0}");
        out << in << "<key>rotated</key>\n" << in << "<false/>\n";
        keyString(out, in, "sourceColorRect", "{{0,0}," + size + "}");
        keyString(out, in, "sourceSize", size);
        out << "    </dict>\n";
    }
    out << "  </dict>\n  <key>metadata</key>\n  <dict>\n";
    const char* meta = "    ";
    out << meta << "<key>format</key>\n" << meta << "<integer>2</integer>\n";
    keyString(out, meta, "size",
              "{" + std::to_string(textureWidth) + "," + std::to_string(textureHeight) + "}");
    keyString(out, meta, "textureFileName", escapeXml(textureFile));
    out << "  </dict>\n</dict>\n</plist>\n";
    return out.str();
}

}  // namespace assetgen
