# Each analysis module's main path in a real terminal, one row of the table
# each: from the title screen to its menu, the texts, the result, W to a
# .tsv file read back, Escape to the menu, Escape to the title screen. At
# the end each module's --help answers on the shell's lines, the terminal
# left alone.
source "$(dirname "$0")/lib.sh"
kx_setup
cp "$KX_ROOT/demo/samples/poem.txt" .
cp "$KX_ROOT/demo/samples/proverbs.txt" proverbs.ref
cp "$KX_ROOT/demo/samples/stopwords.txt" stop.lst
kx_start_shell

# command key | title | steps | TSV file | its header | a record it holds
# Steps: "=text" types the text (a ~ as a blank) and Enter, "@regex" waits for the screen,
# anything else is a tmux key.
TAB=$'\t'
rows=(
  "C-f|FORMAT|1 @Text.to.format =poem.txt @Width =  @Write.it.to =  @FORMAT..poem.fmt|f.tsv|line${TAB}text|1${TAB}Whose woods these are I think I know. His house is in the"
  "C-s|SEARCH|1 @Texts =*.txt 2 @Words.or.patterns =woods @SEARCH..3.hits|s.tsv|file${TAB}line${TAB}left${TAB}keyword${TAB}right|poem.txt${TAB}4${TAB}"
  "C-s|SEARCH|1 @Texts =*.txt 3 @Words.or.patterns =woods @Window =  @Minimum.co-occurrence =1 @SEARCH..collocates.of.woods|col.tsv|collocate${TAB}left${TAB}right${TAB}together${TAB}frequency${TAB}expected${TAB}mi${TAB}t${TAB}g2${TAB}logdice|i${TAB}0${TAB}2${TAB}2${TAB}2${TAB}0.9455${TAB}1.0809${TAB}0.7457${TAB}3.0813${TAB}13.6781"
  "C-s|SEARCH|1 @Texts =*.txt 4 @Words.or.patterns =woods @SEARCH..dispersion.of.woods|d.tsv|file${TAB}positions${TAB}hits${TAB}per_10000${TAB}dp${TAB}dpnorm${TAB}d|*${TAB}55${TAB}3${TAB}545.4545${TAB}0.6364${TAB}0.7000${TAB}0.4625"
  "C-s|SEARCH|1 @Texts =*.txt 6 @Stop.list.file =stop.lst @stop.lst 7 @Minimum.word.length =3 8 @Numbers:.counted 3 @Words.or.patterns =woods @Window =  @Minimum.co-occurrence =1 @SEARCH..collocates.of.woods|cs.tsv|collocate${TAB}left${TAB}right${TAB}together${TAB}frequency${TAB}expected${TAB}mi${TAB}t${TAB}g2${TAB}logdice|between${TAB}1${TAB}0${TAB}1${TAB}1${TAB}0.4727${TAB}1.0809${TAB}0.5273${TAB}1.5191${TAB}13.0000"
  "C-c|CODE|1 @Text.to.code =poem.txt @CODE..poem.txt Down IC Down Enter @Code.word =snow~dark @Coded.lines.2-3|c.tsv|line${TAB}text${TAB}codes|3${TAB}He will not see me stopping here${TAB}SNOW DARK"
  "C-c|CODE|4 @Text.of.the.code =poem.txt @Code: =snow @Memo.of.SNOW =falling @Press.choice 3 @Texts..names =poem.txt @CODEBOOK|b.tsv|code${TAB}segments${TAB}lines${TAB}texts${TAB}memo|SNOW${TAB}1${TAB}2${TAB}1${TAB}falling"
  "C-c|CODE|5 @Texts..names =poem.txt @CO-OCCURRENCE..1.pair|o.tsv|code_a${TAB}code_b${TAB}pairs${TAB}lines${TAB}texts|DARK${TAB}SNOW${TAB}1${TAB}2${TAB}1"
  "C-a|ALPHABETIZE|1 @Texts =poem.txt 2 @ALPHABETIZE|a.tsv|word${TAB}count${TAB}file${TAB}lines${TAB}file_count|woods${TAB}3${TAB}poem.txt${TAB}1,4,8${TAB}3"
  "C-r|RANK|1 @Texts =poem.txt 2 @RANK..1.text|r.tsv|rank${TAB}count${TAB}percent${TAB}cumulative${TAB}word${TAB}texts|3${TAB}2${TAB}3.64${TAB}20.00${TAB}i${TAB}1"
  "C-r|RANK|1 @Texts =poem.txt 7 @Reference.texts =proverbs.ref @RANK..keyness|k.tsv|word${TAB}target${TAB}target_pm${TAB}reference${TAB}reference_pm${TAB}g2${TAB}log_ratio${TAB}bic|woods${TAB}3${TAB}54545.4545${TAB}0${TAB}0.0000${TAB}14.6208${TAB}5.9685${TAB}8.1767"
  "C-r|RANK|1 @Texts =poem.txt 8 @Words.in.a.sequence =3 @Minimum.count =1 @RANK..3-word.sequences|n.tsv|rank${TAB}count${TAB}percent${TAB}cumulative${TAB}ngram${TAB}texts|1${TAB}1${TAB}2.04${TAB}2.04${TAB}a farmhouse near${TAB}1"
)

# How many kovex processes run in the pane, the shell's children and theirs
# (started through the link kovex.exe, one is named so).
descendants() {
  local child
  for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do echo "$child"; descendants "$child"; done
}
kovexes() {
  local pid
  for pid in $(descendants "$(kx_tmux display-message -p -t "$KX_PANE" '#{pane_pid}')"); do
    case "$(cat /proc/"$pid"/comm 2>/dev/null)" in kovex | kovex.exe) echo "$pid" ;; esac
  done
}
kovex_count_is() { [ "$(kovexes | wc -l)" = "$1" ]; }
last_kovex() { kovexes | tail -1; }

kx_run kovex
for row in "${rows[@]}"; do
  IFS='|' read -r key title steps tsv header record <<< "$row"
  kx_wait_for "Press Control Key and Highlighted Letter"
  kx_keys "$key"
  kx_wait_for "^╔═+$title═+╗$"
  kx_wait_for "Press choice number"
  for step in $steps; do
    case "$step" in
      =*) step=${step#=}; kx_literal "${step//\~/ }"; kx_keys Enter ;;
      @*) kx_wait_for "${step#@}" ;;
      *) kx_keys "$step" ;;
    esac
  done
  kx_keys W
  kx_wait_for "Write the results to"
  kx_literal "$tsv"
  kx_keys Enter
  kx_wait_for "Written: $tsv"
  [ "$(head -1 "$tsv")" = "$header" ] || kx_fail "$title: $tsv starts [$(head -1 "$tsv")], not [$header]"
  grep -qF -- "$record" "$tsv" || kx_fail "$title: $tsv holds no [$record]: $(cat "$tsv")"
  kx_keys Escape
  kx_wait_for "Press choice number"
  kx_wait_for "^╔═+$title═+╗$"
  kx_keys Escape
done
kx_wait_for "Press Control Key and Highlighted Letter"
grep -q $'^C 2 3 SNOW\r$' poem.txt.cod || kx_fail "CODE wrote no coding: $(cat poem.txt.cod)"

# The text edited: its first line gone. The coding moves with its lines, and
# one notice says so before the text is shown.
sed -i 1d poem.txt
kx_keys C-c
kx_wait_for "^╔═+CODE═+╗$"
kx_keys 1
kx_wait_for "Text to code"
kx_literal poem.txt
kx_keys Enter
kx_wait_for "2 codings: 2 moved with their lines"
kx_keys Enter
kx_wait_for "CODE  poem.txt"
grep -q $'^C 1 2 SNOW\r$' poem.txt.cod || kx_fail "the coding did not move: $(cat poem.txt.cod)"

# The code file spoiled under the session: no abort, the pending coding kept
# in the state folder, back to the menu.
echo garbage > poem.txt.cod
kx_keys IC Enter
kx_wait_for "Code word"
kx_literal pending
kx_keys Enter
kx_wait_for "is no code file; it is left alone; the codings are kept in"
kx_keys Enter
kx_wait_for "Press choice number"
[ "$(cat poem.txt.cod)" = garbage ] || kx_fail "the spoiled code file was written"
grep -qx $'C 1 1 PENDING\r' "$KX_DIR"/.local/state/kovex/*poem.txt.cod || kx_fail "the pending coding is not kept"
kx_keys Escape
kx_wait_for "Press Control Key and Highlighted Letter"
[ -f poem.fmt ] || kx_fail "FORMAT wrote no poem.fmt"

# The options program and the editor's menu start the modules too. The
# editor runs as kovex's child, so the kovex a module's Escape starts is the
# child's, and QUIT there returns to the first kovex.
kx_keys C-p
kx_wait_for "SET OPTIONS MENU"
kx_keys C-r
kx_wait_for "^╔═+RANK═+╗$"
kx_keys Escape
kx_wait_for "Press Control Key and Highlighted Letter"
kx_keys C-e
kx_wait_for "EDIT MENU"
kx_keys C-a
kx_wait_for "^╔═+ALPHABETIZE═+╗$"
kx_keys Escape
kx_wait_for "Press Control Key and Highlighted Letter"
kx_wait_until "the editor's module to start a kovex of its own" kovex_count_is 2
inner=$(last_kovex)
kx_wait_until "that kovex to wait for a key" kx_waits_for_key "$inner" "$(kx_pane_tty)"
kx_keys C-q
kx_wait_until "the editor's kovex to end" kovex_count_is 1
kx_wait_for "Press Control Key and Highlighted Letter"
kx_keys C-q
kx_wait_for '\[exit 0\]'

for module in frmkx kwkkx cdekx alfkx frqkx; do
  kx_run "$module --help"
  kx_wait_for '^\[exit [0-9]+\]'
  kx_screen | grep -qx '\[exit 0\]' || kx_fail "$module --help did not exit 0"
  kx_row 2 | grep -q "^Usage: $module \[--help | --version\]" || kx_fail "$module --help: no usage below its command"
  kx_screen | grep -qF "See kovex-analysis(7)." || kx_fail "$module --help names no manual page"
  ! kx_screen | grep -q "═" || kx_fail "$module --help drew its screen"
done
kx_pass
