#pragma once

#include <QObject>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

// A weighing scale on a pseudo-terminal: the program opens the slave side as its serial port
// and receives readings the way the real scale sends them ("  12.45kg" CR LF). With --scan it is
// a serial bar-code scanner instead, sending one code a line.
class ScaleSimulator : public QObject
{
    Q_OBJECT
public:
    enum Mode { Fixed, Random, Stdin, Scan };

    struct Options
    {
        Mode mode = Fixed;
        double weight = 12.45;
        double low = 8.0;
        double high = 25.0;
        int intervalMs = 1000;
        int count = 0; // 0 = no limit
        // Readings carry a stability header (ST stable, US unstable).
        bool marks = false;
        // Unstable readings swinging around each weight before it settles (implies marks).
        int settle = 0;
        // Scan: the codes sent, one an interval, each ended by CR LF.
        QStringList codes;
    };

    explicit ScaleSimulator(Options options, QObject* parent = nullptr);
    ~ScaleSimulator() override;

    // Opens the pty pair; the slave stays open here so the line lives while no program reads.
    bool open(QString* error);
    QString slavePath() const { return m_slavePath; }
    void start();

    // "  12.45kg" with CR LF: the scale's line for a weight.
    static QByteArray reading(double kg);
    // "ST,GS,+0012.45kg" or "US,GS,+0012.45kg" with CR LF: a scale that marks its readings.
    static QByteArray markedReading(double kg, bool stable);
    // How far the i-th of n unstable readings is off the settled weight: a few hundred grams,
    // alternating and dying down.
    static double swing(int i, int n);

signals:
    void finished(int exitCode);

private:
    void sendNext();
    void readStdin();
    void send(const QByteArray& line);
    void stopAfterDrain();

    Options m_options;
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    int m_sent = 0;
    double m_kg = 0.0;
    // Unstable readings still to come for the weight on the scale; -1: a new weight is due.
    int m_swingLeft = -1;
    QTimer m_timer;
    std::unique_ptr<QSocketNotifier> m_stdin;
    QByteArray m_stdinPending;
    QRandomGenerator m_random;
};
