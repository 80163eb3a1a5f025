# Field lines in the X-Z plane coloured by field magnitude, the way a
# physicist would draw them with gnuplot. Usage:
#   gnuplot -e "data='file.gnuplot.dat'; out='file.gnuplot.ps'" field_lines.gnuplot
set terminal postscript eps color solid size 18cm,18cm
set output out
set size square
set xrange [-20:20]
set yrange [-20:20]
set xlabel "X GSM"
set ylabel "Z GSM"
set logscale cb
set cbrange [1:1000]
set palette defined (0 "blue", 1 "magenta", 2 "red")
unset key
plot data using 1:2:3 with lines linecolor palette linewidth 1
