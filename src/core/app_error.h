#pragma once

#include <QString>

#include <stdexcept>

// A run-time error with the number the error reporter knows: 7 and 28 out of memory, 55 file
// already open, 61 disk full, 75 path/file access error, anything else a report.
// Division by zero (11) is never thrown: code goes on with the next step.
struct AppError : std::runtime_error {
    AppError(int number, const QString& description)
        : std::runtime_error(description.toStdString())
        , number(number)
        , description(description)
    {
    }
    int number;
    QString description;
};

namespace ErrorNumber {
constexpr int OutOfMemory = 7;
constexpr int DivisionByZero = 11;
constexpr int OutOfStack = 28;
constexpr int FileAlreadyOpen = 55;
constexpr int DiskFull = 61;
constexpr int PathFileAccess = 75;
constexpr int FileNotFound = 53;
constexpr int InputPastEnd = 62;
constexpr int InvalidCall = 5;
}

// Maps an errno value of a failed file operation to the program's error number.
int errorNumberForErrno(int err);
