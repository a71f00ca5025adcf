" Vim syntax file for Ondri's knowledge source, the *.ondri files that
" ondri-compile turns into the DATA folder's knowledge files.
"
" A line is a comment (#), a declaration (list, tails, for, slot, special:
" NAME, a colon, what it holds), a section (brain, topic NAME), a table
" entry (convert:, case:, swap:, swap1:, swap2:, swapf:, starter:), a word
" list's use (mark, unmark, capitals), a raw line (raw FILE: as written), or
" a rule: PATTERN => REPLY [=> FOLLOW-UP], "  => REPLY" adding a reply,
" "  ~> REPLY" one dealt in turn.

if exists('b:current_syntax')
  finish
endif

syntax case match

syntax match ondriSrcComment /^\s*#.*$/
syntax match ondriSrcRaw /^\s*raw\s\+\(BRN\|JNT\|CNV\|CAS\|PN1\|PN2\|PNF\|SPC\|STR\):.*$/ contains=ondriSrcRawHead
syntax match ondriSrcRawHead /^\s*raw\s\+\u\+\d\?\u*:/ contained
syntax match ondriSrcKeyword /^\s*\(list\|tails\|for\|slot\|special\)\ze\s\+[A-Za-z0-9_-]\+\s*:/ nextgroup=ondriSrcName skipwhite
syntax match ondriSrcName /[A-Za-z0-9_-]\+/ contained
syntax match ondriSrcKeyword /^\s*\(brain\)\s*$/
syntax match ondriSrcKeyword /^\s*topic\ze\s\+\S\+\s*$/ nextgroup=ondriSrcTopic skipwhite
syntax match ondriSrcTopic /\S\+/ contained
syntax match ondriSrcKeyword /^\s*\(mark\|unmark\|capitals\)\ze\s/ nextgroup=ondriSrcName skipwhite
syntax match ondriSrcKeyword /^\s*\(starter\|convert\|case\|swap\|swap1\|swap2\|swapf\):/
syntax match ondriSrcSlotKey /^\s\+\(topic\|tails\|ask\|told\|answer\|stored\|correct\|corrected\|recall\|recalled\|starter\):/
syntax match ondriSrcArrow /[=~]>/
syntax match ondriSrcSegment /{[^{}]*}/
syntax match ondriSrcTails /\s\zs\~[A-Za-z0-9_-]\+/
syntax match ondriSrcEscape /\\./
syntax match ondriSrcChoice /[()\[\]|]/
syntax match ondriSrcWildcard /\*/

highlight default link ondriSrcComment Comment
highlight default link ondriSrcRaw String
highlight default link ondriSrcRawHead PreProc
highlight default link ondriSrcKeyword Statement
highlight default link ondriSrcSlotKey Type
highlight default link ondriSrcName Identifier
highlight default link ondriSrcTopic Tag
highlight default link ondriSrcArrow Operator
highlight default link ondriSrcSegment Identifier
highlight default link ondriSrcTails Function
highlight default link ondriSrcEscape SpecialChar
highlight default link ondriSrcChoice Delimiter
highlight default link ondriSrcWildcard Special

let b:current_syntax = 'ondrisource'
