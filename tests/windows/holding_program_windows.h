#pragma once

// Another program that holds a file as virus scanners, the search indexer and sync tools do:
// opened without sharing, from the moment the test tells it until the test lets it go. It is
// the small helper file_holder_windows.exe beside the test, started per object and ended with
// it; every step waits for the helper's answer, never for a time.
#include <windows.h>

#include <string>

class HoldingProgram {
  public:
    explicit HoldingProgram(const std::string& path);
    ~HoldingProgram();
    HoldingProgram(const HoldingProgram&) = delete;
    HoldingProgram& operator=(const HoldingProgram&) = delete;

    // Returns once the other program holds the file.
    void Take();
    // Returns once the other program has closed the file again. No-op when it holds nothing.
    void Release();
    bool holding() const { return holding_; }

  private:
    void Await(HANDLE event);

    HANDLE process_ = nullptr;
    HANDLE take_ = nullptr;
    HANDLE held_ = nullptr;
    HANDLE release_ = nullptr;
    HANDLE released_ = nullptr;
    bool holding_ = false;
};
