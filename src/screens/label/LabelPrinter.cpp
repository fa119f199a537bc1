#include "screens/label/LabelPrinter.h"

#include "screens/label/PrinterChoice.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include <zint.h>

namespace {

// The label is designed on 100 x 70 mm in tenths of a millimetre and scaled to the page.
constexpr double kDesignW = 1000.0;
constexpr double kDesignH = 700.0;
constexpr double kMargin = 30.0;
const QString kFontFamily = QStringLiteral("NanumGothic");

[[noreturn]] void fail(LabelPrintError::Kind kind, const QString& text)
{
    throw LabelPrintError(kind, text.toStdString());
}

struct BarVector
{
    QList<QRectF> bars;
    QSizeF size;
    int modules = 0;
};

BarVector code128(const QString& text)
{
    // Binary mode takes any bytes, so a roll number with non-ASCII letters still gets a code.
    const QByteArray data = text.toUtf8();
    zint_symbol* symbol = ZBarcode_Create();
    if (!symbol) {
        fail(LabelPrintError::Failed, QStringLiteral("The bar code could not be made (out of memory)."));
    }
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = DATA_MODE;
    symbol->show_hrt = 0;
    symbol->height = 50.0f;
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        symbol, reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()), 0);
    if (rc >= ZINT_ERROR || !symbol->vector) {
        const QString why = QString::fromUtf8(symbol->errtxt);
        ZBarcode_Delete(symbol);
        fail(LabelPrintError::Failed,
             QStringLiteral("The bar code of roll \"%1\" could not be made: %2").arg(text, why));
    }
    BarVector v;
    v.size = QSizeF(symbol->vector->width, symbol->vector->height);
    v.modules = symbol->width;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next) {
        if (r->colour == -1) {
            v.bars.append(QRectF(r->x, r->y, r->width, r->height));
        }
    }
    ZBarcode_Delete(symbol);
    return v;
}

// Draws text in the box at the largest size up to maxSize that fits its width, never below minSize.
// Words are placed one by one: NanumGothic's space glyph would otherwise reach the PDF's text
// layer as U+0001, and a label's text must stay searchable and copyable.
void drawFitted(QPainter& p, const QRectF& box, const QString& text, int maxSize, bool bold,
                Qt::Alignment align = Qt::AlignLeft)
{
    constexpr int minSize = 18;
    QFont font(kFontFamily);
    font.setBold(bold);
    int size = maxSize;
    for (; size > minSize; --size) {
        font.setPixelSize(size);
        if (QFontMetricsF(font, p.device()).horizontalAdvance(text) <= box.width()) {
            break;
        }
    }
    font.setPixelSize(size);
    p.setFont(font);
    const QFontMetricsF fm(font, p.device());
    const double width = fm.horizontalAdvance(text);
    double x = box.left();
    if (align & Qt::AlignRight) {
        x = box.right() - width;
    } else if (align & Qt::AlignHCenter) {
        x = box.left() + (box.width() - width) / 2;
    }
    const double baseline = box.top() + (box.height() + fm.ascent() - fm.descent()) / 2;
    p.save();
    p.setClipRect(box);
    const double space = fm.horizontalAdvance(u' ');
    for (const QString& word : text.split(u' ')) {
        if (!word.isEmpty()) {
            p.drawText(QPointF(x, baseline), word);
        }
        x += fm.horizontalAdvance(word) + space;
    }
    p.restore();
}

} // namespace

LabelPrinter::LabelPrinter(LabelPrinterOptions options) : m_options(std::move(options)) {}

LabelPrinter::~LabelPrinter()
{
    dropJob();
}

void LabelPrinter::dropJob()
{
    if (m_painter && m_painter->isActive()) {
        m_painter->end();
    }
    m_painter.reset();
    m_pdfWriter.reset();
    // An unfinished label leaves no file: the temporary one goes.
    m_pdfFile.reset();
    m_printer.reset();
    m_device = nullptr;
}

QString LabelPrinter::safeFileStem(const QString& rollNumber)
{
    QString stem;
    for (const QChar c : rollNumber.trimmed()) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                           c == u'-' || c == u'_' || c == u'.';
        stem.append(plain ? c : u'_');
    }
    // No hidden files and no "." or "..".
    while (stem.startsWith(u'.')) {
        stem[0] = u'_';
    }
    stem.truncate(100);
    return stem.isEmpty() ? QStringLiteral("label") : stem;
}

void LabelPrinter::setItems(const LabelItems& items)
{
    m_items = items;
}

void LabelPrinter::print()
{
    dropJob();
    m_pdfPath.clear();
    // Encode first: a roll number that cannot be coded must not leave a half-made job behind.
    code128(m_items.rollNumber);
    if (PrinterChoice::isPdf(m_options.printer)) {
        openPdf();
    } else {
        openPrinter();
    }
    const QPageLayout layout(QPageSize(QSizeF(m_options.widthMm, m_options.heightMm), QPageSize::Millimeter,
                                       QStringLiteral("Roll label")),
                             QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    const QString title = QStringLiteral("Roll label ") + m_items.rollNumber;
    if (m_printer) {
        m_printer->setPageLayout(layout);
        m_printer->setFullPage(true);
        m_printer->setDocName(title);
        m_printer->setCreator(QStringLiteral("knitterm"));
        m_device = m_printer.get();
        m_resolution = m_printer->resolution();
    } else {
        m_pdfWriter->setPageLayout(layout);
        m_pdfWriter->setTitle(title);
        m_pdfWriter->setCreator(QStringLiteral("knitterm"));
        m_device = m_pdfWriter.get();
        m_resolution = m_pdfWriter->resolution();
    }
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_device)) {
        const QString where = m_pdfPath.isEmpty() ? m_printer->printerName() : m_pdfPath;
        dropJob();
        fail(LabelPrintError::Failed, QStringLiteral("Printing could not start on %1.").arg(where));
    }
    drawLabel();
}

void LabelPrinter::finish()
{
    if (!m_painter || !m_painter->isActive()) {
        fail(LabelPrintError::Failed, QStringLiteral("There is no label to finish."));
    }
    const bool ended = m_painter->end();
    m_painter.reset();
    m_pdfWriter.reset();
    m_printer.reset();
    m_device = nullptr;
    if (!ended) {
        dropJob();
        fail(LabelPrintError::Failed, QStringLiteral("The label could not be sent to the printer."));
    }
    if (m_pdfFile) {
        // Flushed, synced and renamed in one go; on a full disk the temporary file goes instead.
        const std::unique_ptr<QSaveFile> file = std::move(m_pdfFile);
        const bool written = file->error() == QFileDevice::NoError && file->size() > 0 && file->commit();
        if (!written) {
            const QString why = file->errorString();
            file->cancelWriting();
            fail(LabelPrintError::Failed,
                 QStringLiteral("The label file %1 could not be written: %2").arg(m_pdfPath, why));
        }
        m_lastPdf = m_pdfPath;
    }
}

void LabelPrinter::openPrinter()
{
    const QPrinterInfo info = PrinterChoice::installed(m_options.printer);
    // A stopped queue takes the job without a word and holds it: the label would come out later,
    // among other rolls' labels.
    if (info.state() == QPrinter::Error) {
        fail(LabelPrintError::NoPrinter,
             QStringLiteral("The printer \"%1\" is stopped.").arg(info.printerName()));
    }
    m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!m_printer->isValid()) {
        m_printer.reset();
        fail(LabelPrintError::NoPrinter,
             QStringLiteral("The printer \"%1\" cannot be used.").arg(info.printerName()));
    }
}

void LabelPrinter::openPdf()
{
    if (m_options.pdfFolder.isEmpty()) {
        fail(LabelPrintError::Failed, QStringLiteral("No folder for label files is set."));
    }
    const QDir folder(m_options.pdfFolder);
    if (!folder.mkpath(QStringLiteral("."))) {
        fail(LabelPrintError::Failed,
             QStringLiteral("The label folder %1 cannot be made.").arg(folder.path()));
    }
    // The same roll number can be saved again (another lot): never overwrite an earlier label.
    const QString path = PrinterChoice::freePdfPath(folder, safeFileStem(m_items.rollNumber));
    m_pdfPath = path;
    m_pdfFile = std::make_unique<QSaveFile>(path);
    if (!m_pdfFile->open(QIODevice::WriteOnly)) {
        const QString why = m_pdfFile->errorString();
        m_pdfFile.reset();
        fail(LabelPrintError::Failed, QStringLiteral("The label file %1 cannot be made: %2").arg(path, why));
    }
    m_pdfWriter = std::make_unique<QPdfWriter>(m_pdfFile.get());
    // As fine as the printers' high resolution.
    m_pdfWriter->setResolution(1200);
}

void LabelPrinter::drawLabel()
{
    QPainter& p = *m_painter;
    const QRectF page = m_device->pageLayout().fullRectPixels(m_resolution);
    const double scale = std::min(page.width() / kDesignW, page.height() / kDesignH);
    p.translate(page.left() + (page.width() - kDesignW * scale) / 2,
                page.top() + (page.height() - kDesignH * scale) / 2);
    p.scale(scale, scale);
    p.setPen(QPen(Qt::black, 3));

    const double inner = kDesignW - 2 * kMargin;
    double y = kMargin;

    // Customer and order date head the label.
    drawFitted(p, QRectF(kMargin, y, inner * 0.64, 70), m_items.customer, 55, true);
    drawFitted(p, QRectF(kMargin + inner * 0.66, y, inner * 0.34, 70), m_items.orderDate, 34, false,
               Qt::AlignRight);
    y += 75;
    p.drawLine(QPointF(kMargin, y), QPointF(kMargin + inner, y));
    y += 8;

    constexpr double rowH = 56;
    constexpr double captionW = 200;
    auto row = [&](double x, double w, const QString& caption, const QString& value) {
        drawFitted(p, QRectF(x, y, captionW, rowH), caption, 24, false);
        drawFitted(p, QRectF(x + captionW, y, w - captionW, rowH), value, 38, true);
    };
    row(kMargin, inner, QStringLiteral("스타일 STYLE"), m_items.styleNumber);
    y += rowH;
    row(kMargin, inner, QStringLiteral("원단 FABRIC"), m_items.fabricName);
    y += rowH;
    row(kMargin, inner * 0.58, QStringLiteral("조직 PATTERN"), m_items.patternKind);
    row(kMargin + inner * 0.6, inner * 0.4, QStringLiteral("침수 NEEDLE"), m_items.needleCount);
    y += rowH;
    row(kMargin, inner, QStringLiteral("LOT"), m_items.lot);
    y += rowH;
    row(kMargin, inner, QStringLiteral("중량 WEIGHT"), m_items.weight);
    y += rowH + 10;

    // The bar code keeps ten modules of quiet zone on each side.
    const BarVector code = code128(m_items.rollNumber);
    const double textH = 50;
    // A reprint's mark takes a line under the roll number; a first label keeps the whole height.
    const double markH = m_items.mark.isEmpty() ? 0 : 36;
    const double barH = kDesignH - kMargin - textH - markH - y;
    const double module = std::min(inner / (code.modules + 20), 5.0);
    const double barsW = module * code.modules;
    const double left = kMargin + (inner - barsW) / 2;
    const double sx = barsW / code.size.width();
    const double sy = barH / code.size.height();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const QRectF& bar : code.bars) {
        p.drawRect(QRectF(left + bar.x() * sx, y + bar.y() * sy, bar.width() * sx, bar.height() * sy));
    }
    p.setPen(Qt::black);
    drawFitted(p, QRectF(kMargin, y + barH, inner, textH), m_items.rollNumber, 40, false, Qt::AlignHCenter);
    if (!m_items.mark.isEmpty()) {
        drawFitted(p, QRectF(kMargin, y + barH + textH, inner, markH), m_items.mark, 28, true,
                   Qt::AlignRight);
    }
}
