// Fonts and text: logical fonts become Qt fonts at 96 DPI ("Arial" is Liberation Sans, Chinese falls
// back to WenQuanYi Micro Hei), TextOut, ExtTextOut, DrawText with its layout flags, and extents.
#include "gdi/GdiInternal.h"
#include "gdi/DrawingLog.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QPaintEngine>
#include <QTextLayout>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>

namespace ui::gdi {

namespace {

constexpr const char* kChineseFallback = "WenQuanYi Micro Hei";
constexpr int kDefaultEm = 12;  // lfHeight 0

QString mappedFace(const LOGFONT& lf)
{
    static const std::map<QString, QString> faces = {
        {"arial", "Liberation Sans"},          {"helvetica", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"},  {"ms shell dlg", "Liberation Sans"},
        {"ms shell dlg 2", "Liberation Sans"}, {"microsoft sans serif", "Liberation Sans"},
        {"tahoma", "Liberation Sans"},         {"verdana", "Liberation Sans"},
        {"segoe ui", "Liberation Sans"},       {"system", "Liberation Sans"},
        {"times new roman", "Liberation Serif"}, {"times", "Liberation Serif"},
        {"ms serif", "Liberation Serif"},      {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},        {"fixedsys", "Liberation Mono"},
        {"terminal", "Liberation Mono"},       {"consolas", "Liberation Mono"},
        {"lucida console", "Liberation Mono"}, {"simsun", kChineseFallback},
        {"nsimsun", kChineseFallback},         {"simhei", kChineseFallback},
        {"microsoft yahei", kChineseFallback}, {QString::fromUtf8("宋体"), kChineseFallback},
        {QString::fromUtf8("新宋体"), kChineseFallback}, {QString::fromUtf8("黑体"), kChineseFallback},
        {QString::fromUtf8("微软雅黑"), kChineseFallback}, {QString::fromUtf8("楷体"), kChineseFallback},
    };
    const QString face = QString::fromUtf8(lf.lfFaceName, static_cast<int>(strnlen(lf.lfFaceName, LF_FACESIZE))).trimmed();
    if (face.isEmpty()) {
        const int family = lf.lfPitchAndFamily & 0xF0;
        if (family == FF_ROMAN) return "Liberation Serif";
        if (family == FF_MODERN || (lf.lfPitchAndFamily & 3) == FIXED_PITCH) return "Liberation Mono";
        return "Liberation Sans";
    }
    const auto it = faces.find(face.toLower());
    return it != faces.end() ? it->second : face;
}

int qtWeight(LONG w)
{
    if (w <= 0) return QFont::Normal;
    static const int table[] = {QFont::Thin, QFont::ExtraLight, QFont::Light, QFont::Normal, QFont::Medium,
                                QFont::DemiBold, QFont::Bold, QFont::ExtraBold, QFont::Black};
    return table[std::clamp<LONG>((w + 50) / 100, 1, 9) - 1];
}

// Metrics as drawing on our 96-DPI surfaces sees them, whatever the screen reports.
const QImage& metricsDevice()
{
    static const QImage device(1, 1, QImage::Format_RGB32);
    return device;
}

QFontMetrics metricsOf(const QFont& f) { return QFontMetrics(f, const_cast<QImage*>(&metricsDevice())); }

QString toQString(LPCTSTR text, int length)
{
    if (!text) return {};
    if (length < 0) return QString::fromUtf8(text);
    return QString::fromUtf8(text, static_cast<int>(strnlen(text, static_cast<std::size_t>(length))));
}

int lineHeight(const Font::Line& line) { return line.ascent + line.descent; }

// A line of text laid out once: its width as the font's metrics give it and its glyphs, placed with
// the baseline at the line's ascent. Windows paint the same captions again and again, so the
// layouts are kept (per font and text) and a repaint neither measures nor shapes them anew.
struct Shaped {
    int width = 0;
    qreal ascent = 0;
    QList<QGlyphRun> runs;
};

bool keptDrawing = true;

// Layouts kept by the logical font, not the handle (many windows make their font anew for every
// paint), and the text.
struct LayoutKey {
    LOGFONT log;
    QString text;
    bool operator==(const LayoutKey& o) const { return std::memcmp(&log, &o.log, sizeof log) == 0 && text == o.text; }
};
struct LayoutKeyHash {
    std::size_t operator()(const LayoutKey& k) const { return qHashBits(&k.log, sizeof k.log, qHash(k.text)); }
};
template <class Layout>
using KeptLayouts = std::unordered_map<LayoutKey, Layout, LayoutKeyHash>;

// The kept layout of the text, made by make() when there is none (or when reuse is off).
template <class Layout, class Make>
const Layout& keptLayout(KeptLayouts<Layout>& cache, const Font& font, const QString& text, bool reuse, Make make)
{
    LayoutKey key{font.log, text};
    if (auto it = cache.find(key); it != cache.end() && reuse) return it->second;
    // Texts that only pass once (numbers typed, values dragged) must not grow it without end.
    if (cache.size() >= 2048 || !reuse) cache.clear();
    return cache.emplace(std::move(key), make()).first->second;
}

const Shaped& shape(const Font& font, const QString& text)
{
    thread_local KeptLayouts<Shaped> cache;
    return keptLayout(cache, font, text, keptDrawing, [&] {
        Shaped s;
        s.width = metricsOf(font.qfont).horizontalAdvance(text);
        QTextLayout layout(text, font.qfont, const_cast<QImage*>(&metricsDevice()));
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1e6);
        layout.endLayout();
        s.ascent = line.ascent();
        s.runs = layout.glyphRuns();
        return s;
    });
}

// Draws text with its baseline at (x, baseline) as QPainter::drawText does; the kept glyphs give
// the same pixels on the raster surfaces. Decorated or unsmoothed fonts and other surfaces (the
// printer) are drawn by QPainter itself.
void drawLine(QPainter& p, const Font& font, const Shaped& shaped, const QString& text, int x, int baseline)
{
    const QFont& f = font.qfont;
    if (DrawingLog* log = CurrentDrawingLog()) log->texts.push_back({f, text, QPoint(x, baseline), p.pen().color()});
    if (!keptDrawing || f.underline() || f.strikeOut() || f.overline() || (f.styleStrategy() & QFont::NoAntialias) ||
        !p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster) {
        p.setFont(f);
        p.drawText(QPoint(x, baseline), text);
        return;
    }
    const QPointF origin(x, baseline - shaped.ascent);
    for (const QGlyphRun& run : shaped.runs) p.drawGlyphRun(origin, run);
}

// One line in a rectangle as QPainter::drawText(rect, flags, text) lays it out: a line of the full
// text at the top of a layout with the painter's options (left-aligned, trailing spaces counted),
// its height and widths, and its glyphs with the baseline at the line's ascent.
struct BoxLine {
    qreal height = 0;
    qreal natural = 0;  // naturalTextWidth: what the bounds take
    qreal advance = 0;  // horizontalAdvance: what the alignment takes
    QList<QGlyphRun> runs;
};

const BoxLine& boxLine(const Font& font, const QString& text)
{
    thread_local KeptLayouts<BoxLine> cache;
    return keptLayout(cache, font, text, true, [&] {
        BoxLine b;
        QTextLayout layout(text, font.qfont, const_cast<QImage*>(&metricsDevice()));
        QTextOption option;
        option.setAlignment(Qt::AlignLeft);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        b.height = line.height();
        b.natural = line.naturalTextWidth();
        b.advance = line.horizontalAdvance();
        b.runs = layout.glyphRuns();
        return b;
    });
}

// Whether a kept line gives what QPainter::drawText(rect, flags, text) draws: one plain line
// (no line breaks, tabs or other controls; no mnemonics, wrapping or justification), an
// undecorated smoothed font, a raster surface.
bool boxLineFits(const QPainter& p, const QFont& f, int flags, const QString& text)
{
    constexpr int handled = Qt::AlignHorizontal_Mask & ~Qt::AlignJustify & ~Qt::AlignAbsolute;
    constexpr int allowed = handled | (Qt::AlignVertical_Mask & ~Qt::AlignBaseline) | Qt::TextSingleLine | Qt::TextDontClip;
    if (!keptDrawing || (flags & ~allowed) || text.isEmpty()) return false;
    if (f.underline() || f.strikeOut() || f.overline() || (f.styleStrategy() & QFont::NoAntialias)) return false;
    if (p.layoutDirection() == Qt::RightToLeft || !p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster) return false;
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            c.isHighSurrogate() || c.isLowSurrogate() || c.direction() == QChar::DirR || c.direction() == QChar::DirAL)
            return false;
    return true;
}

// Where QPainter::drawText(rect, flags, text) puts the layout's top left corner and what it
// bounds.
QRectF boxBounds(const BoxLine& b, const QRect& rect, int flags, QPointF* origin)
{
    const QRectF r(rect);
    qreal yoff = 0, xoff = 0;
    if (flags & Qt::AlignBottom) yoff = r.height() - b.height;
    else if (flags & Qt::AlignVCenter) yoff = (r.height() - b.height) / 2;
    if (flags & Qt::AlignRight) xoff = r.width() - b.natural;
    else if (flags & Qt::AlignHCenter) xoff = (r.width() - b.natural) / 2;
    const QRectF bounds(r.x() + xoff, r.y() + yoff, b.natural, b.height);
    if (origin) {
        // The line itself is placed by its advance.
        qreal lineX = 0;
        if (flags & Qt::AlignRight) lineX = r.width() - b.advance;
        else if (flags & Qt::AlignHCenter) lineX = (r.width() - b.advance) / 2;
        // Laid out in 1/64 pixel, the place cut toward zero as the text engine takes it, so that
        // the glyphs land on the same sub-pixel positions.
        const auto fixed = [](qreal v) { return static_cast<int>(v * 64) / 64.0; };
        *origin = QPointF(fixed(r.x() + lineX), fixed(r.y() + yoff));
    }
    return bounds;
}

// One line of DrawText: its text and the index of the character a '&' marks (-1: none).
struct TextLine {
    QString text;
    int underline = -1;
    int width = 0;   // set by the layout
    Shaped shaped;   // the same
};

TextLine stripPrefixes(const QString& in)
{
    if (!in.contains(QLatin1Char('&'))) return TextLine{in, -1, 0, {}};
    TextLine out;
    for (int i = 0; i < in.size(); ++i) {
        if (in[i] == '&') {
            if (i + 1 < in.size() && in[i + 1] == '&') {
                out.text += '&';
                ++i;
                continue;
            }
            if (i + 1 < in.size()) out.underline = out.text.size();
            continue;  // a lone '&' at the end shows nothing
        }
        out.text += in[i];
    }
    return out;
}

QString expandTabs(const QString& in)
{
    QString out;
    for (QChar c : in) {
        if (c != '\t') {
            out += c;
            continue;
        }
        do out += ' '; while (out.size() % 8 != 0);
    }
    return out;
}

// The longest start of text (cut at whole characters) that fits with "..." after it.
QString endEllipsis(const QString& text, int width, const QFontMetrics& fm)
{
    if (fm.horizontalAdvance(text) <= width) return text;
    for (int n = text.size() - 1; n > 0; --n) {
        if (text[n - 1].isHighSurrogate()) continue;
        const QString candidate = text.left(n) + "...";
        if (fm.horizontalAdvance(candidate) <= width) return candidate;
    }
    return "...";
}

// Keeps the last path element whole and cuts the part before it: "C:\...\file.txt".
QString pathEllipsis(const QString& text, int width, const QFontMetrics& fm)
{
    if (fm.horizontalAdvance(text) <= width) return text;
    const int sep = std::max(text.lastIndexOf('\\'), text.lastIndexOf('/'));
    if (sep < 0) return endEllipsis(text, width, fm);
    const QString tail = text.mid(sep);
    for (int n = sep - 1; n > 0; --n) {
        if (text[n - 1].isHighSurrogate()) continue;
        const QString candidate = text.left(n) + "..." + tail;
        if (fm.horizontalAdvance(candidate) <= width) return candidate;
    }
    return endEllipsis("..." + tail, width, fm);
}

std::vector<TextLine> wrapWords(const TextLine& line, int width, const QFontMetrics& fm)
{
    std::vector<TextLine> out;
    const QString& t = line.text;
    int start = 0;
    while (start < t.size()) {
        // Take words while they fit; a word wider than the box stands alone.
        int end = start, lastFit = -1;
        while (end <= t.size()) {
            const int space = t.indexOf(' ', end);
            const int wordEnd = space < 0 ? t.size() : space;
            if (fm.horizontalAdvance(t.mid(start, wordEnd - start)) > width && lastFit >= 0) break;
            lastFit = wordEnd;
            if (space < 0) break;
            end = space + 1;
        }
        TextLine piece{t.mid(start, lastFit - start), -1, 0, {}};
        if (line.underline >= start && line.underline < lastFit) piece.underline = line.underline - start;
        out.push_back(piece);
        start = lastFit;
        while (start < t.size() && t[start] == ' ') ++start;
    }
    if (out.empty()) out.push_back(TextLine{});
    return out;
}

struct Layout {
    std::vector<TextLine> lines;
    int width = 0;
    int lineHeight = 0;
};

Layout layoutText(const QString& all, const RECT& rect, UINT format, const Font& font)
{
    Layout lay;
    const Font::Line& metrics = font.line();
    lay.lineHeight = lineHeight(metrics) + ((format & DT_EXTERNALLEADING) ? std::max(metrics.leading, 0) : 0);
    // Measuring for wrapping and ellipses only.
    std::optional<QFontMetrics> measured;
    const auto fm = [&]() -> const QFontMetrics& {
        if (!measured) measured.emplace(metricsOf(font.qfont));
        return *measured;
    };
    const int boxWidth = rect.right - rect.left;
    QStringList paragraphs;
    if (format & DT_SINGLELINE) {
        QString one = all;
        one.remove('\r').replace('\n', ' ');
        paragraphs << one;
    } else {
        QString text = all;
        text.replace("\r\n", "\n").replace('\r', '\n');
        paragraphs = text.split('\n');
    }
    for (const QString& para : paragraphs) {
        const QString tabbed = (format & DT_EXPANDTABS) ? expandTabs(para) : para;
        const TextLine line = (format & DT_NOPREFIX) ? TextLine{tabbed, -1, 0, {}} : stripPrefixes(tabbed);
        std::vector<TextLine> pieces;
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) pieces = wrapWords(line, boxWidth, fm());
        else pieces.push_back(line);
        for (TextLine& piece : pieces) {
            const QString before = piece.text;
            if (format & DT_PATH_ELLIPSIS) piece.text = pathEllipsis(piece.text, boxWidth, fm());
            else if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) piece.text = endEllipsis(piece.text, boxWidth, fm());
            if (piece.text != before && (piece.underline < 0 || piece.underline >= piece.text.size() - 3 ||
                                         piece.text.left(piece.underline + 1) != before.left(piece.underline + 1)))
                piece.underline = -1;
            piece.shaped = shape(font, piece.text);
            piece.width = piece.shaped.width;
            lay.width = std::max(lay.width, piece.width);
            lay.lines.push_back(piece);
        }
    }
    if (all.isEmpty()) lay.lines.clear();
    return lay;
}

}  // namespace

void DrawTextLine(QPainter& p, const Font& font, const QRect& rect, int flags, const QString& text)
{
    if (!boxLineFits(p, font.qfont, flags, text)) {
        p.setFont(font.qfont);
        p.drawText(rect, flags, text);
        return;
    }
    const BoxLine& b = boxLine(font, text);
    QPointF origin;
    const QRectF bounds = boxBounds(b, rect, flags, &origin);
    // QPainter clips to the rectangle only when the text reaches outside it.
    const bool clip = !(flags & Qt::TextDontClip) && !QRectF(rect).contains(bounds);
    if (clip) {
        p.save();
        p.setClipRect(rect, Qt::IntersectClip);
    }
    for (const QGlyphRun& run : b.runs) p.drawGlyphRun(origin, run);
    if (clip) p.restore();
}

QRect TextLineBounds(QPainter& p, const Font& font, const QRect& rect, int flags, const QString& text)
{
    if (!boxLineFits(p, font.qfont, flags, text)) {
        p.setFont(font.qfont);
        return p.boundingRect(rect, flags, text);
    }
    return boxBounds(boxLine(font, text), rect, flags, nullptr).toAlignedRect();
}

int TextAdvance(const Font& font, const QString& text)
{
    if (text.isEmpty()) return 0;
    return shape(font, text).width;
}

const Font::Line& Font::line() const
{
    if (!line_) {
        const QFontMetrics fm = metricsOf(qfont);
        line_ = Line{fm.ascent(), fm.descent(), fm.leading()};
    }
    return *line_;
}

void SetKeptDrawing(bool kept) { keptDrawing = kept; }
bool KeptDrawing() { return keptDrawing; }

QFont makeQFont(const LOGFONT& given)
{
    // Kept per logical font: windows make their fonts anew in every paint, and a Qt font shared
    // with the one made before keeps its loaded font engine (a new one looks it up again).
    struct KeyHash {
        std::size_t operator()(const LOGFONT& k) const { return qHashBits(&k, sizeof k); }
    };
    struct KeyEq {
        bool operator()(const LOGFONT& a, const LOGFONT& b) const { return std::memcmp(&a, &b, sizeof a) == 0; }
    };
    thread_local std::unordered_map<LOGFONT, QFont, KeyHash, KeyEq> made;
    LOGFONT lf = given;
    // Only the face name up to its end counts.
    const std::size_t faceLength = strnlen(lf.lfFaceName, LF_FACESIZE);
    std::memset(lf.lfFaceName + faceLength, 0, LF_FACESIZE - faceLength);
    if (auto it = made.find(lf); it != made.end()) return it->second;
    if (made.size() >= 256) made.clear();
    QFont f;
    f.setFamily(mappedFace(lf));
    f.setFamilies({mappedFace(lf), "Liberation Sans", kChineseFallback});
    f.setWeight(qtWeight(lf.lfWeight));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    f.setKerning(false);
    if (lf.lfQuality == NONANTIALIASED_QUALITY) f.setStyleStrategy(QFont::NoAntialias);
    int em = kDefaultEm;
    if (lf.lfHeight < 0) {
        em = -lf.lfHeight;
    } else if (lf.lfHeight > 0) {
        // A positive height is the cell (ascent + descent); find the em that gives it.
        QFont probe = f;
        probe.setPixelSize(1000);
        const QFontMetrics fm = metricsOf(probe);
        const int cell = std::max(1, fm.ascent() + fm.descent());
        em = std::max(1, static_cast<int>(static_cast<long long>(lf.lfHeight) * 1000 / cell));
    }
    f.setPixelSize(std::clamp(em, 1, 2000));
    made.emplace(lf, f);
    return f;
}

}  // namespace ui::gdi

using namespace ui::gdi;

BOOL GetTextExtentPoint32(HDC dc, LPCTSTR text, int length, LPSIZE size)
{
    DcState* s = state(dc);
    if (!s || !size) return FALSE;
    const Font& font = *s->a.font.as<Font>();
    *size = SIZE{shape(font, toQString(text, length)).width, lineHeight(font.line())};
    return TRUE;
}

BOOL GetTextMetrics(HDC dc, LPTEXTMETRIC tm)
{
    DcState* s = state(dc);
    if (!s || !tm) return FALSE;
    const Font& font = *s->a.font.as<Font>();
    const QFontMetrics fm = metricsOf(font.qfont);
    *tm = TEXTMETRIC{};
    tm->tmAscent = fm.ascent();
    tm->tmDescent = fm.descent();
    tm->tmHeight = fm.ascent() + fm.descent();
    tm->tmInternalLeading = std::max(0, tm->tmHeight - font.qfont.pixelSize());
    tm->tmExternalLeading = std::max(0, fm.leading());
    tm->tmAveCharWidth = fm.averageCharWidth();
    tm->tmMaxCharWidth = fm.maxWidth();
    tm->tmWeight = font.log.lfWeight ? font.log.lfWeight : FW_NORMAL;
    tm->tmItalic = font.log.lfItalic;
    tm->tmUnderlined = font.log.lfUnderline;
    tm->tmStruckOut = font.log.lfStrikeOut;
    tm->tmPitchAndFamily = font.log.lfPitchAndFamily;
    tm->tmCharSet = font.log.lfCharSet;
    return TRUE;
}

int GetTextFace(HDC dc, int size, LPTSTR face)
{
    DcState* s = state(dc);
    if (!s) return 0;
    const char* name = s->a.font.as<Font>()->log.lfFaceName;
    const int n = static_cast<int>(strnlen(name, LF_FACESIZE));
    if (!face) return n + 1;
    if (size <= 0) return 0;
    const int copied = std::min(n, size - 1);
    std::memcpy(face, name, static_cast<std::size_t>(copied));
    face[copied] = 0;
    return copied;
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCTSTR text, UINT length, const INT*)
{
    // A rectangle filled with the background colour and no text (FillSolidRect).
    if (rect && (options & ETO_OPAQUE) && (!text || length == 0 || !*text)) {
        if (DcState* s = state(dc); s && DirectFill(dc, QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)), s->a.background))
            return TRUE;
    }
    DrawScope d(dc);
    if (!d) return FALSE;
    DcState& s = d.st();
    if (rect) {
        const QRect r(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
        if (options & ETO_OPAQUE) d->fillRect(r, d.colour(s.a.background));
        if (options & ETO_CLIPPED) d->setClipRect(r, Qt::IntersectClip);
    }
    const QString str = toQString(text, static_cast<int>(length));
    if (str.isEmpty()) return TRUE;
    const Font& font = *s.a.font.as<Font>();
    const Font::Line& fm = font.line();
    const Shaped& shaped = shape(font, str);
    const int width = shaped.width;
    const bool updateCp = s.a.textAlign & TA_UPDATECP;
    QPoint at = updateCp ? s.a.position : QPoint(x, y);
    int left = at.x();
    if ((s.a.textAlign & TA_CENTER) == TA_CENTER) left -= width / 2;
    else if (s.a.textAlign & TA_RIGHT) left -= width;
    int baseline = at.y() + fm.ascent;
    if ((s.a.textAlign & TA_BASELINE) == TA_BASELINE) baseline = at.y();
    else if (s.a.textAlign & TA_BOTTOM) baseline = at.y() - fm.descent;
    if (s.a.bkMode == OPAQUE) d->fillRect(QRect(left, baseline - fm.ascent, width, lineHeight(fm)), d.colour(s.a.background));
    d->setPen(d.colour(s.a.text));
    drawLine(d.painter(), font, shaped, str, left, baseline);
    if (updateCp && !((s.a.textAlign & TA_CENTER) == TA_CENTER)) s.a.position.rx() += (s.a.textAlign & TA_RIGHT) ? -width : width;
    return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, LPCTSTR text, int length)
{
    if (length < 0) return FALSE;
    return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}

int DrawText(HDC dc, LPCTSTR text, int length, LPRECT rect, UINT format)
{
    DcState* s = state(dc);
    if (!s || !rect || !text) return 0;
    const Font& font = *s->a.font.as<Font>();
    const Layout lay = layoutText(toQString(text, length), *rect, format, font);
    const int total = static_cast<int>(lay.lines.size()) * lay.lineHeight;
    if (format & DT_CALCRECT) {
        rect->right = rect->left + lay.width;
        rect->bottom = rect->top + total;
        return total;
    }
    int top = rect->top;
    int result = total;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - total) / 2;
        else if (format & DT_BOTTOM) top = rect->bottom - total;
        if (format & (DT_VCENTER | DT_BOTTOM)) result = top - rect->top + total;
    }
    DrawScope d(dc);
    if (!d) return 0;
    if (!(format & DT_NOCLIP)) d->setClipRect(QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)), Qt::IntersectClip);
    const QColor textColour = d.colour(s->a.text);
    for (const TextLine& line : lay.lines) {
        const int w = line.width;
        int x = rect->left;
        if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - w) / 2;
        else if (format & DT_RIGHT) x = rect->right - w;
        const int baseline = top + font.line().ascent;
        if (s->a.bkMode == OPAQUE) d->fillRect(QRect(x, top, w, lay.lineHeight), d.colour(s->a.background));
        if (!(format & DT_PREFIXONLY)) {
            d->setPen(textColour);
            drawLine(d.painter(), font, line.shaped, line.text, x, baseline);
        }
        if (line.underline >= 0 && !(format & DT_HIDEPREFIX)) {
            const QFontMetrics fm = metricsOf(font.qfont);
            const int ux = x + fm.horizontalAdvance(line.text.left(line.underline));
            const int uw = fm.horizontalAdvance(line.text.mid(line.underline, line.text[line.underline].isHighSurrogate() ? 2 : 1));
            d->fillRect(QRect(ux, baseline + std::max(1, fm.underlinePos()), uw, std::max(1, fm.lineWidth())), textColour);
        }
        top += lay.lineHeight;
    }
    return result;
}
