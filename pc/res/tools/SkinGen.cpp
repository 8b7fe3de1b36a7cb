// Build tool: paints every skin picture named by the skin description and writes them as a C++ source
// (and, with --dir, as PNG files for inspection). Painting uses only fixed fonts and fixed colours, so
// the same description always gives the same bytes.
// Usage: SkinGen <description> --cpp <output.cpp> [--dir <folder>]
#include "../SkinDescription.h"
#include "GeneratedSource.h"

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <iostream>
#include <sstream>

namespace {

using res::SkinEntry;

const char* const kLatinFace = "Liberation Sans";
const char* const kChineseFace = "WenQuanYi Micro Hei";

QColor Rgb(std::uint32_t rgb)
{
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Base colours of the push-button looks, by state.
QColor ButtonColour(const SkinEntry& e)
{
    if (e.colour) {
        QColor c = Rgb(*e.colour);
        if (e.state == "hover" || e.state == "checked-hover")
            return c.lighter(125);
        if (e.state == "pressed" || e.state == "checked-pressed")
            return c.darker(125);
        return c;
    }
    if (e.state == "hover") return QColor(0x4C, 0x5A, 0x70);
    if (e.state == "pressed") return QColor(0x26, 0x2E, 0x3B);
    if (e.state == "checked") return QColor(0x1E, 0x6F, 0xD0);
    if (e.state == "checked-hover") return QColor(0x3A, 0x86, 0xE0);
    if (e.state == "checked-pressed") return QColor(0x18, 0x58, 0xA8);
    if (e.state == "disabled") return QColor(0x6E, 0x6E, 0x6E);
    if (e.state == "active") return QColor(0x2E, 0x7D, 0xD1);
    if (e.state == "locked") return QColor(0x8A, 0x24, 0x24);
    return QColor(0x3A, 0x43, 0x52);
}

QFont CaptionFont(int pixels)
{
    QFont f;
    f.setFamily(kLatinFace);
    f.setFamilies({kLatinFace, kChineseFace});
    f.setPixelSize(pixels);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void DrawCaption(QPainter& p, const SkinEntry& e, const QRectF& box, int defaultPixels, QColor colour)
{
    if (e.caption.empty())
        return;
    // A caption that does not fit the button at its size is written smaller, never cut.
    const QString text = QString::fromStdString(e.caption);
    int pixels = e.fontPixels ? e.fontPixels : defaultPixels;
    while (pixels > 7 && QFontMetricsF(CaptionFont(pixels)).horizontalAdvance(text) > box.width() - 2)
        --pixels;
    p.setFont(CaptionFont(pixels));
    p.setPen(e.textColour ? Rgb(*e.textColour) : colour);
    p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
}

// A car seen from above, front at the top, filling the box: wheels, body, windscreen and rear window.
void PaintCar(QPainter& p, const QRectF& box)
{
    const qreal w = box.width(), h = box.height();
    const qreal wheelW = w * 0.06, wheelH = h * 0.15;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0E, 0x12, 0x18));
    for (const qreal y : {h * 0.14, h * 0.72}) {
        p.drawRoundedRect(QRectF(box.left(), box.top() + y, wheelW, wheelH), 2, 2);
        p.drawRoundedRect(QRectF(box.right() - wheelW, box.top() + y, wheelW, wheelH), 2, 2);
    }
    const QRectF body = box.adjusted(wheelW * 0.6, 0.5, -wheelW * 0.6, -0.5);
    p.setPen(QPen(QColor(0x4A, 0x58, 0x6C), 1.5));
    p.setBrush(QColor(0x29, 0x34, 0x44));
    p.drawRoundedRect(body, body.width() * 0.3, body.height() * 0.12);
    p.setBrush(QColor(0x1E, 0x27, 0x33));
    QPolygonF windscreen;
    windscreen << QPointF(body.left() + body.width() * 0.12, body.top() + h * 0.30)
               << QPointF(body.right() - body.width() * 0.12, body.top() + h * 0.30)
               << QPointF(body.right() - body.width() * 0.2, body.top() + h * 0.22)
               << QPointF(body.left() + body.width() * 0.2, body.top() + h * 0.22);
    p.drawPolygon(windscreen);
    QPolygonF rear;
    rear << QPointF(body.left() + body.width() * 0.14, body.top() + h * 0.80)
         << QPointF(body.right() - body.width() * 0.14, body.top() + h * 0.80)
         << QPointF(body.right() - body.width() * 0.2, body.top() + h * 0.86)
         << QPointF(body.left() + body.width() * 0.2, body.top() + h * 0.86);
    p.drawPolygon(rear);
}

void PaintBackground(QPainter& p, const SkinEntry& e)
{
    const int w = e.width, h = e.height;
    const QColor base = e.colour ? Rgb(*e.colour) : QColor(0x1B, 0x24, 0x31);
    p.fillRect(0, 0, w, h, base);
    const int band = e.bandPixels ? std::min(e.bandPixels, h) : std::min(40, h / 4);
    p.fillRect(0, 0, w, band, e.state == "locked" ? QColor(0x5A, 0x1A, 0x1A) : QColor(0x0F, 0x16, 0x20));
    p.fillRect(0, band, w, 2, e.state == "locked" ? QColor(0xD0, 0x40, 0x40) : QColor(0x2E, 0x7D, 0xD1));
    for (const res::SkinDecoration& d : e.decorations) {
        const QRectF box(d.x, d.y, d.width, d.height);
        if (d.kind == res::SkinDecoration::Kind::Panel) {
            p.setPen(QColor(0x33, 0x40, 0x52));
            p.setBrush(QColor(0x21, 0x2B, 0x3A));
            p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
            continue;
        }
        if (d.kind == res::SkinDecoration::Kind::Car) {
            PaintCar(p, box);
            continue;
        }
        p.setFont(CaptionFont(d.fontPixels ? d.fontPixels : std::clamp(d.height * 3 / 4, 8, 24)));
        p.setPen(d.textColour ? Rgb(*d.textColour) : QColor(0x9A, 0xA8, 0xBC));
        const int align = d.align < 0 ? Qt::AlignLeft : d.align > 0 ? Qt::AlignRight : Qt::AlignHCenter;
        p.drawText(box, align | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(d.caption));
    }
    if (!e.caption.empty()) {
        p.setFont(CaptionFont(e.fontPixels ? e.fontPixels : std::max(10, band / 2)));
        p.setPen(e.textColour ? Rgb(*e.textColour) : QColor(0xE8, 0xEC, 0xF2));
        // Centred: the form's own buttons sit at both ends of the top band.
        p.drawText(QRectF(16, 0, w - 32, band), Qt::AlignCenter | Qt::TextSingleLine,
                   QString::fromStdString(e.caption));
    }
}

void PaintButton(QPainter& p, const SkinEntry& e, bool combo)
{
    const int w = e.width, h = e.height;
    p.fillRect(0, 0, w, h, QColor(0x1B, 0x24, 0x31));
    const QColor fill = ButtonColour(e);
    p.setPen(fill.lighter(140));
    p.setBrush(fill);
    const qreal radius = std::min(4.0, std::min(w, h) / 4.0);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), radius, radius);
    QRectF box(2, 0, w - 4, h);
    if (combo && w > 16) {
        // The arrow keeps to the last 10 columns, the combo button's right caption margin.
        const qreal ax = w - 5.5, ay = h / 2.0;
        QPainterPath arrow;
        arrow.moveTo(ax - 3.5, ay - 2);
        arrow.lineTo(ax + 3.5, ay - 2);
        arrow.lineTo(ax, ay + 2.5);
        arrow.closeSubpath();
        p.fillPath(arrow, QColor(0xE8, 0xEC, 0xF2));
        box.setRight(w - 10);
    }
    DrawCaption(p, e, box, std::clamp(h / 2, 8, 15), e.state == "disabled" ? QColor(0xB0, 0xB0, 0xB0) : Qt::white);
}

void PaintChannel(QPainter& p, const SkinEntry& e)
{
    const int w = e.width, h = e.height;
    const bool vertical = h >= w;
    p.fillRect(0, 0, w, h, e.colour ? Rgb(*e.colour) : QColor(0x14, 0x1A, 0x22));
    const QColor groove = e.state == "active" ? QColor(0x2E, 0x7D, 0xD1) : QColor(0x3A, 0x46, 0x58);
    const QColor tick(0x50, 0x5C, 0x6E);
    if (vertical) {
        for (int y = 4; y < h - 2; y += 6)
            p.fillRect(1, y, 3, 1, tick);
        p.fillRect(w / 2 - 2, 2, 4, h - 4, groove);
    } else {
        for (int x = 4; x < w - 2; x += 8)
            p.fillRect(x, h - 4, 1, 3, tick);
        p.fillRect(2, h / 2 - 2, w - 4, 4, groove);
    }
}

// Thumbs are drawn without anti-aliasing: every pixel is either the key colour, which the slider's mask
// removes, or an opaque colour of the cap. Pixel (0, 0) always carries the key colour.
void PaintThumb(QPainter& p, const SkinEntry& e)
{
    const int w = e.width, h = e.height;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(0, 0, w, h, Rgb(e.keyColour));
    const QColor cap = e.colour ? Rgb(*e.colour)
                       : e.state == "active" ? QColor(0xF4, 0xF6, 0xFA)
                                             : QColor(0xB8, 0xC0, 0xCC);
    if (w > 2 && h > 2) {
        p.fillRect(1, 1, w - 2, h - 2, cap.darker(160));
        if (w > 4 && h > 4)
            p.fillRect(2, 2, w - 4, h - 4, cap);
        const QColor mark = e.state == "active" ? QColor(0x2E, 0x7D, 0xD1) : QColor(0x30, 0x38, 0x44);
        if (h >= w)
            p.fillRect(2, h / 2, w - 4, 1, mark);
        else
            p.fillRect(w / 2, 2, 1, h - 4, mark);
    }
}

void PaintSpeaker(QPainter& p, const SkinEntry& e)
{
    const int w = e.width, h = e.height;
    QColor fill = e.colour ? Rgb(*e.colour) : QColor(0x3A, 0x86, 0xE0);
    if (e.state == "checked" || e.state == "checked-hover" || e.state == "checked-pressed")
        fill = QColor(0xF0, 0xA0, 0x30);
    if (e.state == "hover" || e.state == "checked-hover")
        fill = fill.lighter(125);
    fill.setAlpha(220);
    const qreal d = std::min(w, h) - 2;
    p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 200), 1.0));
    p.setBrush(fill);
    p.drawEllipse(QRectF((w - d) / 2.0, (h - d) / 2.0, d, d));
    p.setBrush(QColor(0x10, 0x16, 0x20, 200));
    p.drawEllipse(QRectF(w / 2.0 - d / 6, h / 2.0 - d / 6, d / 3, d / 3));
    DrawCaption(p, e, QRectF(0, 0, w, h), std::clamp(h / 3, 7, 12), Qt::white);
}

void PaintProgress(QPainter& p, const SkinEntry& e)
{
    const int w = e.width, h = e.height;
    if (e.state == "bar") {
        QLinearGradient g(0, 0, 0, h);
        const QColor c = e.colour ? Rgb(*e.colour) : QColor(0x2E, 0x7D, 0xD1);
        g.setColorAt(0, c.lighter(130));
        g.setColorAt(1, c.darker(120));
        p.fillRect(0, 0, w, h, g);
    } else {
        p.fillRect(0, 0, w, h, e.colour ? Rgb(*e.colour) : QColor(0x10, 0x15, 0x1C));
        p.setPen(QColor(0x3A, 0x46, 0x58));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    }
}

void PaintIcon(QPainter& p, const SkinEntry& e)
{
    const int w = e.width, h = e.height;
    p.setPen(Qt::NoPen);
    p.setBrush(e.colour ? Rgb(*e.colour) : QColor(0x2E, 0x7D, 0xD1));
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), w / 6.0, h / 6.0);
    DrawCaption(p, e, QRectF(0, 0, w, h), h * 5 / 8, Qt::white);
}

// A watermark: the caption in large letters, one shade lighter than the flat base colour.
void PaintLogo(QPainter& p, const SkinEntry& e)
{
    const QColor base = e.colour ? Rgb(*e.colour) : QColor(0x1B, 0x1B, 0x1B);
    p.fillRect(0, 0, e.width, e.height, base);
    QFont f = CaptionFont(e.fontPixels ? e.fontPixels : e.height / 3);
    f.setBold(true);
    f.setLetterSpacing(QFont::PercentageSpacing, 120);
    p.setFont(f);
    p.setPen(e.textColour ? Rgb(*e.textColour) : base.lighter(160));
    p.drawText(QRectF(0, 0, e.width, e.height), Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(e.caption));
}

QImage Paint(const SkinEntry& e)
{
    QImage image(e.width, e.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        if (e.kind == "background") PaintBackground(p, e);
        else if (e.kind == "button") PaintButton(p, e, false);
        else if (e.kind == "combo") PaintButton(p, e, true);
        else if (e.kind == "channel") PaintChannel(p, e);
        else if (e.kind == "thumb") PaintThumb(p, e);
        else if (e.kind == "speaker") PaintSpeaker(p, e);
        else if (e.kind == "progress") PaintProgress(p, e);
        else if (e.kind == "icon") PaintIcon(p, e);
        else if (e.kind == "logo") PaintLogo(p, e);
    }
    // Bitmaps are opaque pictures; PNG pictures and icons keep their alpha.
    return e.type == res::PictureType::Bitmap ? image.convertToFormat(QImage::Format_RGB888)
                                              : image.convertToFormat(QImage::Format_ARGB32);
}

std::string Encode(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

const char* TypeEnum(res::PictureType t)
{
    switch (t) {
    case res::PictureType::Bitmap: return "PictureType::Bitmap";
    case res::PictureType::Png: return "PictureType::Png";
    case res::PictureType::Icon: return "PictureType::Icon";
    }
    return "";
}

// The offscreen platform warns about a missing runtime folder, which painting does not use.
void MessageHandler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (!message.startsWith(QLatin1String("QStandardPaths:")))
        std::cerr << message.toStdString() << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    std::string description, cppPath, dir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--cpp" && i + 1 < argc)
            cppPath = argv[++i];
        else if (a == "--dir" && i + 1 < argc)
            dir = argv[++i];
        else if (description.empty() && a.rfind("--", 0) != 0)
            description = a;
        else {
            std::cerr << "usage: SkinGen <description> --cpp <output.cpp> [--dir <folder>]\n";
            return 2;
        }
    }
    if (description.empty() || (cppPath.empty() && dir.empty())) {
        std::cerr << "usage: SkinGen <description> --cpp <output.cpp> [--dir <folder>]\n";
        return 2;
    }
    // Painting needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(MessageHandler);
    QGuiApplication app(argc, argv);

    const QStringList families = QFontDatabase().families();
    for (const char* face : {kLatinFace, kChineseFace}) {
        if (!families.contains(face)) {
            std::cerr << "SkinGen: font \"" << face
                      << "\" is not installed (scripts/install-deps.sh installs it)\n";
            return 1;
        }
    }

    std::string text;
    if (!res::tools::ReadFile(description, text)) {
        std::cerr << "SkinGen: cannot read " << description << "\n";
        return 1;
    }
    std::vector<SkinEntry> entries;
    try {
        entries = res::ParseSkinDescription(text, description);
    } catch (const res::ResourceError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    std::sort(entries.begin(), entries.end(), [](const SkinEntry& a, const SkinEntry& b) {
        return std::make_pair(a.type, a.id) < std::make_pair(b.type, b.id);
    });

    std::ostringstream out, table;
    out << "// Generated by SkinGen from the skin description. Do not edit.\n"
        << "#include \"BuiltInData.h\"\n\nnamespace res::builtin {\n";
    std::size_t n = 0;
    for (const SkinEntry& e : entries) {
        const std::string bytes = Encode(Paint(e));
        if (bytes.empty()) {
            std::cerr << description << ":" << e.line << ": cannot encode " << res::PictureTypeName(e.type) << " "
                      << e.id << "\n";
            return 1;
        }
        const std::string symbol = std::string(res::PictureTypeName(e.type)) + std::to_string(e.id);
        if (!dir.empty() &&
            !res::tools::WriteIfChanged(dir + "/" + symbol + ".png", bytes)) {
            std::cerr << "SkinGen: cannot write into " << dir << "\n";
            return 1;
        }
        res::tools::WriteByteArray(out, symbol, bytes);
        table << "    {" << TypeEnum(e.type) << ", " << e.id << ", " << e.width << ", " << e.height << ", " << symbol
              << ", " << bytes.size() << "},\n";
        ++n;
    }
    out << "\nconst PictureRecord kPictures[] = {\n"
        << table.str() << "    {PictureType::Bitmap, 0, 0, 0, nullptr, 0},\n};\n"
        << "const std::size_t kPictureCount = " << n << ";\n\n} // namespace res::builtin\n";
    if (!cppPath.empty() && !res::tools::WriteIfChanged(cppPath, out.str())) {
        std::cerr << "SkinGen: cannot write " << cppPath << "\n";
        return 1;
    }
    return 0;
}
