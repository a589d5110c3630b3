// Opening the files the commands read and write, with messages that name the
// reason of a failure: "cannot read 'x.sdf': no such file", "cannot write
// 'out/x.png': its folder does not exist", "... it is a folder",
// "... permission denied". All of them raise `DataError` (exit code 1).
#pragma once

#include <fstream>
#include <string>

namespace vormi::cli {

/// Opens `Path` for reading in binary mode.
std::ifstream OpenInputFile(const std::string& Path);

/// The whole content of a file, or of standard input for "-".
std::string ReadInputFile(const std::string& Path);

/// Opens `Path` for writing in binary mode, replacing what was there.
std::ofstream OpenOutputFile(const std::string& Path);

/// Flushes and closes a file from `OpenOutputFile`; raises when what was
/// written did not all reach it (a full disk).
void CloseOutputFile(std::ofstream& File, const std::string& Path);

/// Raises the error `OpenOutputFile` would give when `Path` cannot be created
/// or replaced, without touching it: for writers that open the file themselves
/// (the pictures), so a wrong path is reported before the work is done.
void CheckOutputPath(const std::string& Path);

/// Raises the error `OpenOutputFile` would give when `Path` cannot be opened for appending
/// (it is created when missing, and what it holds is kept): for a log that a library call
/// appends to on its own, so that a folder that cannot be written is reported first.
void CheckAppendPath(const std::string& Path);

} // namespace vormi::cli
