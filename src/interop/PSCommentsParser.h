#pragma once
// One pass over a PostScript or EPS byte stream for its structuring comments.
//
// The parser finds where the PostScript code begins (behind the binary
// header of a DOS EPS file too), skips binary and image data the file
// declares, follows nested documents, drops the private data blocks, and
// hands every other comment line to OnComment without its first "%": the
// file line "%%BoundingBox: 0 0 10 10" arrives as "%BoundingBox: 0 0 10 10".
// It can stop at the first line of code after the header comments unless
// the header announced comments at the end of the file.
//
// A derived class supplies the bytes and takes the lines. Any byte sequence
// is safe: every skip is bounded, lines are cut at 4095 bytes, and the scan
// always moves forward.

namespace QuillonCore {

class PSCommentsParser {
  public:
    PSCommentsParser() = default;
    PSCommentsParser(const PSCommentsParser&) = default;
    PSCommentsParser& operator=(const PSCommentsParser&) = default;
    virtual ~PSCommentsParser();

    // One comment line, NUL terminated, at most 4095 bytes.
    virtual void OnComment(const char* line) = 0;
    // Called once, when the bytes "%!" have been read.
    virtual void OnPostScriptStart() = 0;
    // The next byte, 0 to 255, or a negative value at the end of the stream.
    virtual int ReadByte() = 0;
    virtual int GetPosition() = 0;
    virtual void SetPosition(int offset) = 0;

    // The offset where the PostScript code begins (0 for a plain file), or
    // -2 after saying "not a PostScript file" when the stream does not begin
    // like one. stopEarly: end at the first line of code after the header
    // comments (unless trailer comments were announced) and at "%%EOF".
    int Parse(bool stopEarly);

  private:
    class Scan;

    // Four bytes, first byte least significant.
    unsigned int GetIBMLong();
};

}  // namespace QuillonCore
