#include "ScaleSimulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

ScaleSimulator::ScaleSimulator(Options options, QObject* parent)
    : QObject(parent), m_options(options), m_random(QRandomGenerator::securelySeeded())
{
    m_timer.setInterval(m_options.intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ScaleSimulator::sendNext);
}

ScaleSimulator::~ScaleSimulator()
{
    if (m_master >= 0) {
        ::close(m_master);
    }
    if (m_slave >= 0) {
        ::close(m_slave);
    }
}

bool ScaleSimulator::open(QString* error)
{
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        *error = QStringLiteral("openpty failed: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    // Raw line: no echo back to us and no CR to LF translation before the program sets its own.
    termios tio{};
    if (::tcgetattr(m_slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(m_slave, TCSANOW, &tio);
    }
    // A line nobody reads must not block the scale: readings that do not fit are dropped.
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_slavePath = QString::fromLocal8Bit(name);
    return true;
}

QByteArray ScaleSimulator::reading(double kg)
{
    return "  " + QByteArray::number(kg, 'f', 2) + "kg\r\n";
}

QByteArray ScaleSimulator::markedReading(double kg, bool stable)
{
    return (stable ? "ST,GS," : "US,GS,") + QString::asprintf("%+08.2f", kg).toLatin1() + "kg\r\n";
}

double ScaleSimulator::swing(int i, int n)
{
    const double size = 0.4 * double(n - i) / double(n);
    return i % 2 == 0 ? size : -size;
}

void ScaleSimulator::start()
{
    if (m_options.mode == Stdin) {
        m_stdin = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        connect(m_stdin.get(), &QSocketNotifier::activated, this, &ScaleSimulator::readStdin);
        return;
    }
    sendNext();
    m_timer.start();
}

void ScaleSimulator::sendNext()
{
    if (m_options.mode == Scan) {
        // The line stays open after the last code, as a scanner left plugged in.
        if (m_sent < m_options.codes.size()) {
            send(m_options.codes.at(m_sent).toLatin1() + "\r\n");
        } else {
            m_timer.stop();
        }
        return;
    }
    if (m_swingLeft < 0) {
        m_kg = m_options.mode == Random
                   ? m_options.low + m_random.generateDouble() * (m_options.high - m_options.low)
                   : m_options.weight;
        m_swingLeft = m_options.settle;
    }
    if (m_swingLeft > 0) {
        const int i = m_options.settle - m_swingLeft;
        --m_swingLeft;
        send(markedReading(m_kg + swing(i, m_options.settle), false));
        return;
    }
    const bool marks = m_options.marks || m_options.settle > 0;
    send(marks ? markedReading(m_kg, true) : reading(m_kg));
    // A random weight is the next roll; a fixed one stays on the scale.
    if (m_options.mode == Random) {
        m_swingLeft = -1;
    }
}

void ScaleSimulator::readStdin()
{
    // One read per notification, so standard input (often the user's terminal) stays blocking.
    char buf[4096];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n > 0) {
        m_stdinPending.append(buf, n);
    } else if (n == 0 || errno != EINTR) {
        // End of input: a last line without a line break still counts.
        m_stdin->setEnabled(false);
        if (!m_stdinPending.isEmpty()) {
            m_stdinPending.append('\n');
        }
    }
    for (qsizetype nl = m_stdinPending.indexOf('\n'); nl >= 0; nl = m_stdinPending.indexOf('\n')) {
        const QByteArray line = m_stdinPending.left(nl);
        m_stdinPending.remove(0, nl + 1);
        send(line + "\r\n");
        if (m_options.count > 0 && m_sent >= m_options.count) {
            return;
        }
    }
    if (!m_stdin->isEnabled()) {
        stopAfterDrain();
    }
}

void ScaleSimulator::send(const QByteArray& line)
{
    const ssize_t n = ::write(m_master, line.constData(), size_t(line.size()));
    if (n != ssize_t(line.size())) {
        std::fprintf(stderr, "knitterm-scale-sim: reading dropped (nobody reads the line)\n");
    }
    ++m_sent;
    if (m_options.count > 0 && m_sent >= m_options.count) {
        stopAfterDrain();
    }
}

void ScaleSimulator::stopAfterDrain()
{
    m_timer.stop();
    if (m_stdin) {
        m_stdin->setEnabled(false);
    }
    // Give a reader up to two seconds to take the last readings before the line goes away. The
    // pty hands written bytes to the slave side a moment later, so an empty queue right after
    // the write means nothing yet.
    QThread::msleep(200);
    QElapsedTimer t;
    t.start();
    int waiting = 0;
    while (t.elapsed() < 2000 && ::ioctl(m_slave, FIONREAD, &waiting) == 0 && waiting > 0) {
        QThread::msleep(20);
    }
    emit finished(0);
}
