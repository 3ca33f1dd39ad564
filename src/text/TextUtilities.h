#pragma once
// Small services around text objects: the parameters in effect over a
// selection, inserting parameter codes, the length, first font and first
// size of a text, a copy of a stream's frame, the text's scale, greeking
// boxes, recolouring and the characters a font draws in a document.
//
// Streams may come from a job file: every walk stays inside the buffer, a
// parameter index is an unsigned byte and only indexes below 50 are stored,
// and a code cut short by the buffer's end (or a missing 31) ends the text.

namespace VelDB {
class Sequence;
class SpatialTree;
class Text;
class textyp;
}  // namespace VelDB

namespace QuillonCore {
class FontCaching;
}

// The number of characters (parameter codes do not count); 0 for null.
int texlen(const VelDB::textyp* text);
// The value of the first font code (parameter 3), or -1.
int texfon(const VelDB::Text* text);
// The value of the first size code (parameter 1), or -1.
int GetTextSize(const VelDB::Text* text);
// A new stream with the frame of `text` (origin, box, matrix) and no bytes
// at all, ready for codes and characters; the caller owns it.
VelDB::textyp* texbufall(const VelDB::textyp& text);
// Appends a code for every parameter (0 to 49) where wanted differs from
// current and copies it into current. A font change brings its parameter-46
// code first when wanted[46] is not 0; switchScript tells the registry about
// the new font (scriptchange).
void texparinsert(VelDB::textyp* text, int* current, const int* wanted, bool switchScript);
// The 50 parameters in effect over the characters from..to (from -1: the
// whole text; to negative: a caret at from, atCaret telling which side it
// takes). A parameter that changes inside the selection is
// kTextParameterMixed, and so is the leading while automatic leading is on.
// True only for an empty text.
bool GetSelectedTextParameters(const VelDB::textyp* text, int from, int to, int atCaret,
                               int* values);
// False when the text has no stream. Otherwise scale = sqrt(e2^2 + e4^2) of
// the matrix entries e1..e4 in storage order and other = (e1 e4 - e3 e2) /
// scale, 0 for a degenerate matrix (scale 0).
bool getTextScale(const VelDB::Text* text, double& scale, double& other);
// A new group (the caller's) with the cell path of every character above
// 32, painted with the character's paint; height receives the largest
// transformed cell height. Runs the text engine, so it must not be called
// while a calculation of the host is open.
VelDB::Sequence* GetTextGreekingObjects(QuillonCore::FontCaching& cache, const VelDB::Text* text,
                                        int& height);

namespace QuillonCore {

// Overwrites every paint code (parameter 0) of the text's stream with paint
// and paints the members of its outline vector object.
void textSetPaint(VelDB::Text* text, int paint);
// Marks in used the single-byte codes the text objects of the tree draw in
// font (a discretionary hyphen as '-', 17 as '.'). clear: start from no
// marks, else add to the incoming ones. checkOutlines: unmark the codes 33
// to 255 the cache has no outline for, except those marked on entry.
void GetFontCharacters(VelDB::SpatialTree* tree, int font, bool used[256], bool checkOutlines,
                       FontCaching& cache, bool clear);

}  // namespace QuillonCore
