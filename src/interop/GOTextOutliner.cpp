#include "interop/GOTextOutliner.h"

#include <qpdf/QPDFExc.hh>

#include <charconv>
#include <cmath>
#include <exception>
#include <functional>

#include "interop/CFFTextSelector.h"
#include "platform/pdf/GOErrorReporter.h"

namespace QuillonCore {

namespace {

// The replaced bytes kept in marked content are cut to this length.
constexpr std::size_t kMaxKeptBytes = 256;
// Coordinates beyond this are clamped: readers reject larger reals.
constexpr double kMaxCoordinate = 1e9;

// p' = p × M, as PDF composes matrices.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Matrix times(const Matrix& m) const {
        return {a * m.a + b * m.c, a * m.b + b * m.d,       c * m.a + d * m.c,
                c * m.b + d * m.d, e * m.a + f * m.c + m.e, e * m.b + f * m.d + m.f};
    }
};

// The text state of the graphics state (it follows q and Q), and the font
// the rewritten stream has set at this point (Tf is written only when text
// is shown, so that outlined fonts need not stay referenced).
struct TextState {
    double charSpacing = 0, wordSpacing = 0, scale = 1, leading = 0, size = 0, rise = 0;
    int render = 0;
    std::string font;
    std::string emittedFont;
};

// Locale-free, at most four decimals, no exponent.
void number(std::string& out, double value) {
    if (!std::isfinite(value)) value = 0;
    value = std::clamp(value, -kMaxCoordinate, kMaxCoordinate);
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    std::string_view text(buffer, ec == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
    if (text.find('.') != std::string_view::npos) {
        while (text.back() == '0') text.remove_suffix(1);
        if (text.back() == '.') text.remove_suffix(1);
    }
    if (text.empty() || text == "-0") text = "0";
    out.append(text);
}

void numbers(std::string& out, std::initializer_list<double> values, const char* op) {
    for (double v : values) {
        number(out, v);
        out += ' ';
    }
    out += op;
    out += '\n';
}

std::string hexString(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string hex = "<";
    for (std::size_t i = 0; i < bytes.size() && i < kMaxKeptBytes; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex + ">";
}

double operandNumber(const GPdf::GOOperation& op, std::size_t i) {
    return i < op.operands.size() && op.operands[i].isNumber() ? op.operands[i].getNumericValue()
                                                               : 0;
}

// One piece of a shown run: a string, or a TJ adjustment.
struct RunPiece {
    bool isString = false;
    std::string bytes;
    double adjustment = 0;
};

// Keeps the emitted paths within what a reader accepts for one paint.
void appendOutline(std::string& out, const GPdf::GOGlyphOutline& outline, const Matrix& m) {
    using Kind = GPdf::GOOutlineSegment::Kind;
    for (const auto& segment : outline.segments) {
        if (segment.kind == Kind::Close) {
            out += "h\n";
            continue;
        }
        const int points = segment.kind == Kind::Curve ? 3 : 1;
        for (int i = 0; i < points; ++i) {
            number(out, segment.x[i] * m.a + segment.y[i] * m.c + m.e);
            out += ' ';
            number(out, segment.x[i] * m.b + segment.y[i] * m.d + m.f);
            out += ' ';
        }
        out += segment.kind == Kind::Move ? "m\n" : segment.kind == Kind::Line ? "l\n" : "c\n";
    }
}

class StreamRewriter {
  public:
    using Result = GOTextOutliner::Result;

    StreamRewriter(const GPdf::GOContentStream& content, QPDFObjectHandle fonts,
                   GOTextOutliner& outliner, Result& result)
        : mContent(content), mFonts(fonts), mOutliner(outliner), mResult(result) {}

    void run();

  private:
    struct Font {
        GOTextOutliner::FontEntry* entry = nullptr;
        bool affected = false;
        GPdf::GOEmbeddedFont* outlines = nullptr;
        GPdf::GOEmbeddedFont* metrics = nullptr;
    };
    Font currentFont();
    void outsideOperation(const GPdf::GOOperation& op);
    bool textStateOperation(const GPdf::GOOperation& op);
    void textObject(std::size_t first, std::size_t last);
    void verbatimTextObject(std::size_t first, std::size_t last);
    void rewriteTextOperation(const GPdf::GOOperation& op);
    void show(const GPdf::GOOperation& op);
    void outlineRun(const std::vector<RunPiece>& pieces, const Font& font);
    void paintGlyphForms(const std::vector<RunPiece>& pieces, const Font& font);
    void keepRun(const GPdf::GOOperation& op, const std::vector<RunPiece>& pieces,
                 const Font& font);
    void advance(const std::vector<RunPiece>& pieces, const Font& font, std::string* path);
    void ensureFontEmitted();
    void nextLine(double tx, double ty);
    void endTextObject();
    void copy(const GPdf::GOOperation& op) {
        mOut.append(mContent.Source(op));
        mOut += '\n';
    }
    TextState& state() { return mStack.back(); }

    const GPdf::GOContentStream& mContent;
    QPDFObjectHandle mFonts;
    GOTextOutliner& mOutliner;
    Result& mResult;
    std::string mOut;
    std::vector<TextState> mStack{TextState{}};
    // Inside a text object being rewritten.
    Matrix mTm, mTlm;
    bool mTextOpen = false;  // the output has an open BT
    bool mClipRun = false;
    std::string mClipPath;
    std::string mClipBytes;
    int mOutlined = 0;
    int mKept = 0;
};

}  // namespace

GOTextOutliner::FontEntry& GOTextOutliner::FontFor(QPDFObjectHandle font) {
    FontEntry* entry;
    if (font.isIndirect()) {
        auto [it, fresh] = mFonts.try_emplace(font.getObjGen());
        entry = &it->second;
        if (!fresh) return *entry;
    } else {
        mDirectFonts.push_back(std::make_unique<FontEntry>());
        entry = mDirectFonts.back().get();
    }
    entry->affected = CFFTextSelector::IsAffected(font);
    if (entry->affected) {
        std::string whyNot;
        entry->outlines = GPdf::GOEmbeddedFont::Load(font, &whyNot);
        if (!entry->outlines)
            GPdf::GOErrorReporter::ReportError("font " + font.unparse() +
                                               " not outlined: " + whyNot);
    }
    entry->metrics = entry->outlines ? entry->outlines : GPdf::GOEmbeddedFont::Metrics(font);
    return *entry;
}

GOTextOutliner::Result GOTextOutliner::Rewrite(const GPdf::GOContentStream& content,
                                               QPDFObjectHandle resources) {
    Result result;
    for (const std::string& warning : content.Warnings())
        GPdf::GOErrorReporter::ReportError("content stream: " + warning);
    QPDFObjectHandle fonts =
        resources.isDictionary() ? resources.getKey("/Font") : QPDFObjectHandle();
    StreamRewriter rewriter(content, fonts, *this, result);
    rewriter.run();
    return result;
}

std::pair<std::string, QPDFObjectHandle> GOTextOutliner::GlyphForm(
    FontEntry& font, std::uint32_t glyph, const GPdf::GOGlyphOutline& outline) {
    auto found = mGlyphForms.find({&font, glyph});
    if (found != mGlyphForms.end()) return found->second;
    // Drawn in thousandths of the em, the glyph space of most fonts, so that
    // two decimals keep the outline exact enough at any size.
    GPdf::GOGlyphOutline scaled = outline;
    double low[2] = {0, 0}, high[2] = {0, 0};
    for (auto& segment : scaled.segments) {
        for (int i = 0; i < 3; ++i) {
            segment.x[i] *= 1000;
            segment.y[i] *= 1000;
            if (segment.kind == GPdf::GOOutlineSegment::Kind::Close) continue;
            low[0] = std::min(low[0], segment.x[i]);
            low[1] = std::min(low[1], segment.y[i]);
            high[0] = std::max(high[0], segment.x[i]);
            high[1] = std::max(high[1], segment.y[i]);
        }
    }
    std::string content;
    appendOutline(content, scaled, Matrix{});
    content += "f\n";
    QPDFObjectHandle form = QPDFObjectHandle::newStream(&mPdf, content);
    QPDFObjectHandle dict = form.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dict.replaceKey("/BBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                                 std::floor(low[0]) - 1, std::floor(low[1]) - 1,
                                 std::ceil(high[0]) + 1, std::ceil(high[1]) + 1)));
    dict.replaceKey("/Matrix", QPDFObjectHandle::parse("[0.001 0 0 0.001 0 0]"));
    dict.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
    const std::string name = "/QuillonGlyph" + std::to_string(mGlyphForms.size() + 1);
    return mGlyphForms[{&font, glyph}] = {name, form};
}

namespace {

void StreamRewriter::run() {
    const auto& ops = mContent.Operations();
    for (std::size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].op != "BT") {
            outsideOperation(ops[i]);
            continue;
        }
        std::size_t end = i + 1;
        while (end < ops.size() && ops[end].op != "ET") ++end;
        textObject(i, end);
        i = end;
    }
    mResult.content = std::move(mOut);
}

StreamRewriter::Font StreamRewriter::currentFont() {
    Font font;
    if (!mFonts.isDictionary() || state().font.empty()) return font;
    QPDFObjectHandle dict = mFonts.getKey(state().font);
    if (!dict.isDictionary()) return font;
    GOTextOutliner::FontEntry* found = &mOutliner.FontFor(dict);
    font.entry = found;
    font.affected = found->affected;
    font.outlines = found->outlines.get();
    font.metrics = found->metrics.get();
    return font;
}

bool StreamRewriter::textStateOperation(const GPdf::GOOperation& op) {
    TextState& s = state();
    const double v = operandNumber(op, 0);
    if (op.op == "Tc")
        s.charSpacing = v;
    else if (op.op == "Tw")
        s.wordSpacing = v;
    else if (op.op == "Tz")
        s.scale = v / 100.0;
    else if (op.op == "TL")
        s.leading = v;
    else if (op.op == "Ts")
        s.rise = v;
    else if (op.op == "Tr")
        s.render = static_cast<int>(std::clamp(v, 0.0, 7.0));
    else if (op.op == "q")
        mStack.push_back(s);
    else if (op.op == "Q") {
        if (mStack.size() > 1) mStack.pop_back();
    } else if (op.op == "Tf") {
        if (!op.operands.empty() && op.operands[0].isName()) s.font = op.operands[0].getName();
        s.size = operandNumber(op, 1);
        return true;  // written when text is shown
    } else {
        if (op.op == "Do" && !op.operands.empty() && op.operands[0].isName())
            mResult.xobjects.push_back(op.operands[0].getName());
        return false;
    }
    return false;
}

void StreamRewriter::outsideOperation(const GPdf::GOOperation& op) {
    if (!textStateOperation(op)) copy(op);
}

void StreamRewriter::textObject(std::size_t first, std::size_t last) {
    const auto& ops = mContent.Operations();
    const std::vector<TextState> saved = mStack;
    const std::size_t before = mOut.size();
    mTm = mTlm = Matrix{};
    mTextOpen = false;
    mClipRun = false;
    mClipPath.clear();
    mClipBytes.clear();
    mOutlined = mKept = 0;
    for (std::size_t i = first + 1; i < last && i < ops.size(); ++i) rewriteTextOperation(ops[i]);
    endTextObject();
    if (mOutlined > 0) {
        mResult.outlinedRuns += mOutlined;
        mResult.keptRuns += mKept;
        return;
    }
    mOut.resize(before);
    mStack = saved;
    verbatimTextObject(first, last);
}

void StreamRewriter::verbatimTextObject(std::size_t first, std::size_t last) {
    const auto& ops = mContent.Operations();
    ensureFontEmitted();
    for (std::size_t i = first; i <= last && i < ops.size(); ++i) {
        const auto& op = ops[i];
        textStateOperation(op);
        if (op.op == "Tf") {
            state().emittedFont = state().font;
            mResult.fontsReferenced.insert(state().font);
        }
        if (op.op == "Tj" || op.op == "TJ" || op.op == "'" || op.op == "\"") {
            const Font font = currentFont();
            if (font.affected) ++mResult.keptRuns;
        }
        copy(op);
    }
}

void StreamRewriter::ensureFontEmitted() {
    TextState& s = state();
    if (s.font.empty()) return;
    std::string key = s.font + " ";
    number(key, s.size);
    if (s.emittedFont == key) return;
    mOut += key + " Tf\n";
    s.emittedFont = key;
    mResult.fontsReferenced.insert(s.font);
}

void StreamRewriter::nextLine(double tx, double ty) {
    mTlm = Matrix{1, 0, 0, 1, tx, ty}.times(mTlm);
    mTm = mTlm;
}

void StreamRewriter::rewriteTextOperation(const GPdf::GOOperation& op) {
    if (op.op == "Td") {
        nextLine(operandNumber(op, 0), operandNumber(op, 1));
    } else if (op.op == "TD") {
        state().leading = -operandNumber(op, 1);
        numbers(mOut, {state().leading}, "TL");
        nextLine(operandNumber(op, 0), operandNumber(op, 1));
    } else if (op.op == "Tm") {
        mTlm = mTm = Matrix{operandNumber(op, 0), operandNumber(op, 1), operandNumber(op, 2),
                            operandNumber(op, 3), operandNumber(op, 4), operandNumber(op, 5)};
    } else if (op.op == "T*") {
        nextLine(0, -state().leading);
    } else if (op.op == "Tj" || op.op == "TJ" || op.op == "'" || op.op == "\"") {
        show(op);
    } else if (op.op == "BT") {
        // A nested BT is malformed: dropped, as readers do.
    } else if (!textStateOperation(op)) {
        copy(op);
    }
}

void StreamRewriter::show(const GPdf::GOOperation& op) {
    std::vector<RunPiece> pieces;
    std::size_t stringAt = 0;
    if (op.op == "'") {
        nextLine(0, -state().leading);
    } else if (op.op == "\"") {
        state().wordSpacing = operandNumber(op, 0);
        state().charSpacing = operandNumber(op, 1);
        numbers(mOut, {state().wordSpacing}, "Tw");
        numbers(mOut, {state().charSpacing}, "Tc");
        nextLine(0, -state().leading);
        stringAt = 2;
    }
    if (op.op == "TJ") {
        if (op.operands.empty() || !op.operands[0].isArray()) return;
        for (QPDFObjectHandle item : op.operands[0].getArrayAsVector()) {
            if (item.isString())
                pieces.push_back({true, item.getStringValue(), 0});
            else if (item.isNumber())
                pieces.push_back({false, {}, item.getNumericValue()});
        }
    } else {
        if (stringAt >= op.operands.size() || !op.operands[stringAt].isString()) return;
        pieces.push_back({true, op.operands[stringAt].getStringValue(), 0});
    }
    const Font font = currentFont();
    if (font.affected && font.outlines) {
        outlineRun(pieces, font);
        ++mOutlined;
    } else {
        if (font.affected) ++mKept;
        keepRun(op, pieces, font);
    }
}

void StreamRewriter::advance(const std::vector<RunPiece>& pieces, const Font& font,
                             std::string* path) {
    const TextState& s = state();
    for (const RunPiece& piece : pieces) {
        if (!piece.isString) {
            const double tx = -piece.adjustment / 1000.0 * s.size * s.scale;
            mTm.e += tx * mTm.a;
            mTm.f += tx * mTm.b;
            continue;
        }
        if (!font.metrics) continue;
        for (const GPdf::GOCharacter& ch : font.metrics->Characters(piece.bytes)) {
            if (path && font.outlines) {
                if (const GPdf::GOGlyphOutline* outline = font.outlines->Outline(ch.glyph)) {
                    const Matrix render =
                        Matrix{s.size * s.scale, 0, 0, s.size, 0, s.rise}.times(mTm);
                    appendOutline(*path, *outline, render);
                }
            }
            const double spacing =
                s.charSpacing + (ch.byteCount == 1 && ch.code == 32 ? s.wordSpacing : 0);
            const double tx = (ch.width * s.size + spacing) * s.scale;
            mTm.e += tx * mTm.a;
            mTm.f += tx * mTm.b;
        }
    }
}

void StreamRewriter::paintGlyphForms(const std::vector<RunPiece>& pieces, const Font& font) {
    const TextState& s = state();
    const double sx = s.size * s.scale;
    if (sx == 0 || s.size == 0) return;  // nothing of the run is visible
    const Matrix origin = Matrix{sx, 0, 0, s.size, 0, s.rise}.times(mTm);
    // Glyph i sits at em offset x[i] along the run from the first one's
    // origin; each step is written as the rounded difference, with the
    // rounding carried, so long runs do not drift.
    std::string glyphs;
    double x = 0, written = 0;
    for (const RunPiece& piece : pieces) {
        if (!piece.isString) {
            x += -piece.adjustment / 1000.0 * s.size * s.scale / sx;
            continue;
        }
        for (const GPdf::GOCharacter& ch : font.metrics->Characters(piece.bytes)) {
            if (const GPdf::GOGlyphOutline* outline = font.outlines->Outline(ch.glyph)) {
                auto [name, form] = mOutliner.GlyphForm(*font.entry, ch.glyph, *outline);
                mResult.glyphForms.emplace(name, form);
                const double step = std::round((x - written) * 1e4) / 1e4;
                if (step != 0) numbers(glyphs, {1, 0, 0, 1, step, 0}, "cm");
                written += step;
                glyphs += name + " Do\n";
            }
            const double spacing =
                s.charSpacing + (ch.byteCount == 1 && ch.code == 32 ? s.wordSpacing : 0);
            x += (ch.width * s.size + spacing) * s.scale / sx;
        }
    }
    if (glyphs.empty()) return;
    mOut += "q\n";
    numbers(mOut, {origin.a, origin.b, origin.c, origin.d, origin.e, origin.f}, "cm");
    mOut += glyphs + "Q\n";
}

void StreamRewriter::outlineRun(const std::vector<RunPiece>& pieces, const Font& font) {
    if (mTextOpen) {
        mOut += "ET\n";
        mTextOpen = false;
    }
    std::string bytes;
    for (const RunPiece& piece : pieces)
        if (piece.isString) bytes += piece.bytes;
    const int mode = state().render;
    if (mode == 0 || mode == 4) {
        // Painted through the glyph forms; a clip needs the paths inline.
        const Matrix start = mTm;
        std::string path;
        advance(pieces, font, mode == 4 ? &path : nullptr);
        const Matrix end = mTm;
        mTm = start;
        mOut += "/QuillonTextOutline <</StringHex " + hexString(bytes) + ">> BDC\n";
        paintGlyphForms(pieces, font);
        mOut += "EMC\n";
        mTm = end;
        if (mode == 4) {
            mClipPath += path;
            if (!mClipRun) mClipBytes = bytes;
            mClipRun = true;
        }
        return;
    }
    std::string path;
    advance(pieces, font, &path);
    if (mode >= 4) {
        mClipPath += path;
        if (!mClipRun) mClipBytes = bytes;
        mClipRun = true;
    }
    if (mode == 7) return;
    mOut += "/QuillonTextOutline <</StringHex " + hexString(bytes) + ">> BDC\n";
    if (!path.empty() && mode != 3) {
        mOut += path;
        const int paint = mode % 4;
        mOut += paint == 0 ? "f\n" : paint == 1 ? "S\n" : "B\n";
    }
    mOut += "EMC\n";
}

void StreamRewriter::keepRun(const GPdf::GOOperation& op, const std::vector<RunPiece>& pieces,
                             const Font& font) {
    ensureFontEmitted();
    if (!mTextOpen) {
        mOut += "BT\n";
        mTextOpen = true;
    }
    numbers(mOut, {mTm.a, mTm.b, mTm.c, mTm.d, mTm.e, mTm.f}, "Tm");
    if (op.op == "Tj" || op.op == "TJ") {
        copy(op);
    } else {
        mOut += QPDFObjectHandle::newString(pieces.front().bytes).unparseBinary() + " Tj\n";
    }
    advance(pieces, font, nullptr);
}

void StreamRewriter::endTextObject() {
    if (mTextOpen) mOut += "ET\n";
    mTextOpen = false;
    if (!mClipRun) return;
    mOut += "/QuillonTextOutlineClip <</StringHex " + hexString(mClipBytes) + ">> BDC\n";
    if (!mClipPath.empty()) mOut += mClipPath + "W n\n";
    mOut += "EMC\n";
}

}  // namespace

}  // namespace QuillonCore
