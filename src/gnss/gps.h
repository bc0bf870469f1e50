#pragma once
// tavGPS: the decoder of a satellite receiver's output. The stream mixes binary report packets
// (the receiver's serial framing: CR LF STX status 0x40 length …, records of the general serial
// output format) and NMEA 0183 text; the GGA sentence is read. The owner hands it the received
// bytes chunk by chunk (LoadInput) or NMEA text (LoadInputNMEA); the decoder keeps the last
// decoded values as read-only properties and the position in local plane coordinates, converted
// through the active WGS-84 transformation as it stands (nothing here loads one or asks).
//
// What a caller may rely on:
// - Chunks may be cut anywhere: every byte is kept and every packet start is found, also one split
//   across chunks. A packet is decoded when the next packet's start arrives.
// - A packet changes the properties only when its checksum is right; a corrupt, cut or short
//   packet changes nothing. Malformed sentences are dropped. Nothing is ever shown to the user.
// - Memory is bounded: a packet buffer that outgrows 64 KiB without a next start is dropped, and
//   the decoder waits for the next packet start.
// - Latitudes and longitudes are in degrees with their sign (south and west negative). A position
//   past its range (a latitude over 90°, a GGA longitude over 180°, a binary one of a full turn
//   or more, minutes of 60 or more) makes its sentence or record damaged: it changes nothing.
//   A local point the project file could not hold is no point.

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <memory>

#include "model/point/point.h"

class tavGPS {
public:
    static constexpr qsizetype kMaxPacketBuffer = 64 * 1024;

    void LoadInput(QByteArrayView bInput);
    void LoadInputNMEA(const QString& strDa);
    // Bytes held for the packet under way (at most kMaxPacketBuffer).
    qsizetype BufferedBytes() const { return packet_.size() + pre_.size(); }

    // ---- From the binary reports
    double lat() const { return v_.lat; }
    double lon() const { return v_.lon; }
    double Height() const { return v_.height; }
    QDate DateGPS() const { return QDate(); }
    QString TimeGPS() const { return QString(); }
    quint8 Sats() const { return v_.sats; }
    QString Solution() const { return v_.solution; }
    // The position in local coordinates; none without a usable WGS-84 transformation.
    std::shared_ptr<tavTochka> Tochka() const { return v_.tochka; }
    // Tochka when set, else TochkaNMEA.
    std::shared_ptr<tavTochka> TochkaOrNMEA() const { return v_.tochka ? v_.tochka : n_.tochka; }
    QString BaseName() const { return v_.baseName; }
    QString BaseID() const { return v_.baseId; }
    // Distance from the reference station to the last position, m, rounded to 2 decimals.
    double BaseDist() const;

    // ---- From the GGA sentence
    double LatNMEA() const { return n_.lat; }
    double LonNMEA() const { return n_.lon; }
    double HeightNMEA() const { return n_.height; }
    QDate DateGpsNMEA() const { return QDate(); }
    QString TimeGpsNMEA() const { return n_.time; }
    std::shared_ptr<tavTochka> TochkaNMEA() const { return n_.tochka; }
    quint8 SatsNMEA() const { return n_.sats; }
    QString SolutionNMEA() const { return n_.solution; }
    QString BaseNameNMEA() const { return QString(); }
    QString BaseIdNMEA() const { return n_.baseId; }
    float HdopNMEA() const { return n_.hdop; }
    float DelayNMEA() const { return n_.delay; }

    // Decodes one buffered message: the status byte of its first page at position 0, its pages
    // back to back, then the text up to the next packet start.
    void ParsePacket(const QByteArray& packet);

private:
    struct Binary {
        double lat = 0, lon = 0, height = 0;
        quint8 sats = 0;
        QString solution;
        std::shared_ptr<tavTochka> tochka;
        QString baseName, baseId;
        double baseLat = 0, baseLon = 0, baseHeight = 0;
        double baseDist = 0;  // before rounding
    };
    struct Nmea {
        double lat = 0, lon = 0, height = 0;
        QString time;
        std::shared_ptr<tavTochka> tochka;
        quint8 sats = 0;
        QString solution, baseId;
        float hdop = 0, delay = 0;
    };

    void AddRecordByte(Binary& into, quint8 byte, bool canStart);
    void DispatchRecord(Binary& into) const;
    void TakeSentence(const QString& line);

    Binary v_;
    Nmea n_;
    // Stream state: the last four bytes seen outside a packet (a start may be split across
    // chunks), or the packet buffer from the current packet's status byte on.
    bool inPacket_ = false;
    QByteArray pre_;
    QByteArray packet_;
    // The record under assembly: type, length, data.
    bool inRecord_ = false;
    QByteArray record_;
    qsizetype recordSize_ = 0;
};
