# A stand-in for the program, for the fixtures beside this file: the
# bonus on the amount at the start of standard input, as "%d" reads one,
# under the schedule SCHEDULE, "LOWER UPPER RATE BASE" a band, RATE in
# hundredths of a per cent.  And their oracle: with the word schedule,
# the schedule itself, as exact-bonus gives it.
#
#   awk -v schedule=SCHEDULE -f bonus.awk [schedule]
BEGIN {
  if (ARGV[1] == "schedule") { while ((getline row < schedule) > 0) print row; exit }
  while ((getline row < schedule) > 0) { n++; split(row, f, " "); lower[n] = f[1]; rate[n] = f[3]; base[n] = f[4] }
  RS = "\001"
  getline text
  sub(/^\357\273\277/, "", text); sub(/^[ \t\n\r\f\v]+/, "", text)
  match(text, /^[-+]?[0-9]+/)
  a = RLENGTH > 0 ? substr(text, 1, RLENGTH) + 0 : 0
  if (a > 2147483647) a = 2147483647
  if (a < -2147483648) a = -2147483648
  for (b = n; b > 1 && a <= lower[b]; b--) ;
  t = base[b] * 10000 + (b > 1 ? a - lower[b] : a) * rate[b]
  printf "%d", (t < 0 ? -1 : 1) * (((t < 0 ? -t : t) - (t < 0 ? -t : t) % 10000) / 10000)
}
