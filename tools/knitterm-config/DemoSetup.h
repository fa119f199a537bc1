#pragma once

#include <QString>

// A ready-to-run demo terminal in dir: the embedded demo database, a knitterm.ini for a desk
// (a window, labels as PDF files, the report data source registered inside dir) and the connection
// file naming the database. Nothing that already exists is overwritten; on failure nothing of the
// demo stays behind.
bool createDemoConfiguration(const QString& dir, QString* error);
