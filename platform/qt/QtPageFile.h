#pragma once
// The file Qt's print engine draws the page into. It lies in the temporary folder, but where the system
// allows it (Linux's /proc) it has no name there once made: the engine writes it through the open
// descriptor, so the page (the user's picture in it) outlives the program in no case, a crash included.

#include <string>

#include <QString>

// An open file descriptor, closed when the object ends.
class TUniqueFd
{
public:
    TUniqueFd() = default;
    explicit TUniqueFd(int Descriptor) : Fd(Descriptor) {}
    TUniqueFd(TUniqueFd&& Other) noexcept : Fd(Other.Release()) {}
    TUniqueFd& operator=(TUniqueFd&& Other) noexcept;
    ~TUniqueFd();
    TUniqueFd(const TUniqueFd&) = delete;
    TUniqueFd& operator=(const TUniqueFd&) = delete;

    int Get() const { return Fd; }
    int Release();

private:
    int Fd = -1;
};

class TQtPageFile
{
public:
    // Makes the file in the temporary folder: TMPDIR when it is set and not empty, else /tmp. Throws
    // TPrinterError::PageNotFinished with the system's reason when that folder does not exist, is no
    // folder, or the file cannot be made there; nothing is left behind then.
    TQtPageFile();
    // Removes the file's name if it still has one; closes it unless it was handed on.
    ~TQtPageFile();
    TQtPageFile(const TQtPageFile&) = delete;
    TQtPageFile& operator=(const TQtPageFile&) = delete;

    // The name the print engine is to write to.
    QString ForEngine() const { return EnginePath; }
    // The file's own name, without its folder ("calendar-page-" and six characters).
    std::string Name() const;
    // The file's name in the temporary folder while it has one there, else empty.
    std::string NameOnDisk() const { return OnDisk; }

    // Once the engine has ended the page: throws TPrinterError::PageNotFinished, with the system's
    // reason where one can be found (no space left, a file too large), when the file is not a whole
    // PDF (it does not end in a cross-reference table and its trailer). Writes nothing that stays.
    void CheckWhole();

    // Hands on the open file, positioned at its start: this object no longer closes it, but still
    // removes its name (NameOnDisk), if it has one, when it ends.
    TUniqueFd Release();

private:
    TUniqueFd File;
    std::string Path; // in the temporary folder
    std::string OnDisk;
    QString EnginePath;
};
