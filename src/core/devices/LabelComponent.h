#pragma once

#include "core/devices/LabelItems.h"

#include <stdexcept>

// A print failure. NoPrinter: no printer is installed, or the configured one is missing or
// unusable; the operator is told to install one. Failed: anything else went wrong.
class LabelPrintError : public std::runtime_error
{
public:
    enum Kind { NoPrinter, Failed };

    LabelPrintError(Kind kind, const std::string& what) : std::runtime_error(what), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// The bar-code label print component the label form drives: set the nine items, print, then
// finish. Errors are thrown as LabelPrintError (or another std::exception).
class LabelComponent
{
public:
    virtual ~LabelComponent() = default;

    virtual void setItems(const LabelItems& items) = 0;
    // Lays the label out for the printer.
    virtual void print() = 0;
    // Ends the print job: the label goes to the printer (or its PDF file is written).
    virtual void finish() = 0;
};
