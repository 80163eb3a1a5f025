// The command lines of the three programs: their options, help and version
// texts, the checks of every value, and what the plotter does with a list
// of files (one process a file, reports in file order, a summary). Each
// returns the program's exit status; a usage error stops the run with
// status 2, a message naming the option and a pointer to --help.
#pragma once

namespace command_line {

// plot_field_lines_xz: with no argument the dialogue on standard input;
// otherwise the files and options of the command line.
int plot_field_lines_xz(int argc, char** argv);

// make_dipole_grid: writes a grid file of the tilted dipole.
int make_dipole_grid(int argc, char** argv);

// trace_field_lines: traces a grid file into a field-line file.
int trace_field_lines(int argc, char** argv);

}  // namespace command_line
