#pragma once
// The text calculation engine: lays out one text object and hands out its
// characters one at a time, each with its position, advance and matrix.
//
//   texcalini(cache, text, path);
//   for (int kind; (kind = texcalnex(cache)) != 31;) {
//       // kind >= 32: a character; texcalvh / texcalletvh, texcalmatscr,
//       //             the font in texcalpars()[3]
//       // kind < 0:  parameter code -kind was applied
//       // 18 hidden hyphen, 20 line end, 22 flexible space, 23 tab,
//       // 30 paragraph (or column) end
//       // every negative kind and each line end: texcalrul(...)
//   }
//   texcalexi();
//
// There is one engine state for the process. A calculation must end
// (texcalexi) before the next starts; code that has to lay out a text while
// the host has one open keeps a TextCalculationScope around its own run.
// CalculateTextBoundingBox does so by itself.
//
// Positions are document units in (v, h) order: v grows downward line by
// line, h runs along the line. The text stream is untrusted: every read is
// bounded by the buffer's end, and a code cut short or a missing end byte
// ends the text as 31 would. Scalings are a * b / c with 64-bit
// intermediates, clamped to int32; no division by zero.
//
// Widths come from the font cache in its glyph scale
// (DiskFonts::kGlyphUnitsPerEm units per em): an advance is width * size /
// kGlyphUnitsPerEm, that is the font's 1/1000 em widths times size / 1000.
//
// The host's callback "texparful" (CallBackManager, signature void(int*))
// fills the 50 parameters of an empty text.
//
// A shape that is full ends the layout: texcalnex returns 31 and the
// remaining characters are not laid out (texcalpos counts only those laid
// out).

#include <functional>
#include <memory>

#include "fonts/ATMFixedMatrix.h"
#include "platform/velsys/Rectangle.h"
#include "text/TextParameters.h"

namespace VelDB {
class Path;
class textyp;
}  // namespace VelDB

namespace QuillonCore {
class FontCaching;
struct TextEngineState;

// Saves the whole engine state when made and puts it back when destroyed;
// a calculation run inside it leaves the host's own calculation untouched.
// Runs begun inside the scope should still end with texcalexi.
class TextCalculationScope {
  public:
    TextCalculationScope();
    ~TextCalculationScope();
    TextCalculationScope(const TextCalculationScope&) = delete;
    TextCalculationScope& operator=(const TextCalculationScope&) = delete;

  private:
    std::unique_ptr<TextEngineState> mSaved;
};

// Most dashes and leader characters one emission of texcalrul issues, and
// all emissions of one calculation together.
inline constexpr int kMaxRuleItemsPerEmission = 100000;
inline constexpr int kMaxRuleItemsPerCalculation = 10 * kMaxRuleItemsPerEmission;

}  // namespace QuillonCore

// Starts a calculation. `path` is the text's layout path for text on a path
// (its root flag 0x400000) or in a shape (0x4000000), else null. The engine
// keeps the pointers until texcalexi.
void texcalini(QuillonCore::FontCaching& cache, VelDB::textyp* text, VelDB::Path* path);
// The next item's kind (see above); 31 again after the end.
int texcalnex(QuillonCore::FontCaching& cache);
// Ends the calculation (deletes the inverted path, stops the filler).
void texcalexi();

// The current parameters (50 entries).
int* texcalpars();
// Copies the current parameters out / in (recomputing the line metrics).
void textParameterSave(int* values);
void TextParameterRestore(QuillonCore::FontCaching& cache, const int* values);

// Parameter 29 when not 0, else parameter 1.
int texcalSize();
// The number of characters and codes passed so far.
int texcalpos();
// The number of lines begun so far (1 on the first line).
int texcalline();

// The current position: transformed by the text's matrix about its origin
// (texcalvh), untransformed (texcalrelvh), and that of the letter itself with
// its letter-table offset (texcalletvh).
void texcalvh(int* v, int* h);
void texcalrelvh(int* v, int* h);
void texcalletvh(int* v, int* h);
// The transformed box of the current character (least v, least h, greatest
// v, greatest h).
void texcalbox(VelSys::ql_rectangle<int>& box);
// A closed four-point path around the current character cell; the caller
// owns it. The largest transformed cell height so far: texcalMaxCellHeight.
VelDB::Path* texpatbox();
int texcalMaxCellHeight();

// Computes the current character matrix and places it at the position.
void TextInitMatrix();
void TextGetTransformation(int& ascent, int& descent, int& advance);
// The character matrix in integer form: storage order (texcalmatppi); as
// the outline calls want it (texcalmatscr: entry 4, entry 2, -entry 3,
// -entry 1); at the device resolution without horizontal scale
// (texcalbasematppi: entries 4, 2, 3, 1).
void texcalmatppi(int* a, int* b, int* c, int* d);
void texcalmatscr(QuillonCore::ATMFixedMatrix& m);
void texcalbasematppi(int* a, int* b, int* c, int* d);
// The character matrix itself (doubles: entries a, b, c, d).
void texcalmatrix(double* a, double* b, double* c, double* d);

// Rules and leaders: pass every negative kind and each line end (20, 30,
// 31). drawPolygon(5, points) gets a rectangle as five transformed (v, h)
// pairs (ten ints, the first corner repeated); drawCharacter(v, h,
// character) a leader character at its transformed baseline position.
void texcalrul(QuillonCore::FontCaching& cache, int kind,
               std::function<void(int, const int*)> drawPolygon,
               std::function<void(int, int, int)> drawCharacter);

// Recomputes the line metrics for the current font and size.
void calctopbot(QuillonCore::FontCaching& cache);

// The union of the character boxes of the text (kinds 32 and above); the
// result is the number of characters above 32. A singular matrix gives 0 and
// leaves the box unchanged; no character gives the origin as a point. Keeps
// any calculation in progress intact.
int CalculateTextBoundingBox(QuillonCore::FontCaching& cache, VelDB::textyp* text,
                             VelDB::Path* path, VelSys::ql_rectangle<int>& box);
