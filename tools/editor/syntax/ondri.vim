" Vim syntax file for the knowledge files in Ondri's DATA folder.
"
" A line is fields cut at ">" and pieces cut at "|". The first field is a
" pattern (BRN.data, JNT.data, where a topic may stand before the first bar),
" a phrase (CNV.data, CAS.data, PN1.data, PN2.data, PNF.data) or a name
" (SPC.data); "*" alone between bars is a wildcard. The second field is a
" reply template, the third the follow-up topics. In STR.data the first
" field is the template and the second the follow-up topics.
"
" Template segments: "*", "*_n" (captures), "SPC:NAME", "SET:NAME",
" "SET_n:NAME", each with ":"-separated codes P1 P2 PF H HF L HC HFC LC C.

if exists('b:current_syntax')
  finish
endif

let s:cpo_save = &cpo
set cpo&vim

syntax case match

" No item runs past the end of its line, so every line starts afresh.
syntax sync match ondriSync grouphere NONE /^/

" Starters put the template in the first field; b:ondri_starters chooses
" the layout for a buffer whose name does not tell it.
let s:starters = get(b:, 'ondri_starters', expand('%:t') ==# 'STR.data')
" Template items live in the reply field, except in starters, where the
" template is the first field.
let s:template_where = s:starters ? '' : ' contained'

syntax match ondriBar /|/

" Codes after a capture, a name or another code. Later items win where
" several match, so a known code beats ondriCodeBad.
syntax match ondriCodeSep /:/ contained nextgroup=ondriCodeBad,ondriCodeCase,ondriCodeSwap
syntax match ondriCodeBad /[^:|>]\+/ contained nextgroup=ondriCodeSep
syntax match ondriCodeCase /\%(HFC\|HF\|HC\|H\|LC\|L\|C\)[:|]\@=/ contained nextgroup=ondriCodeSep
syntax match ondriCodeSwap /\%(P1\|P2\|PF\)[:|]\@=/ contained nextgroup=ondriCodeSep

" Names of special variables, after "SPC:", "SET:" or "SET_n:".
syntax match ondriNameSep /:/ contained nextgroup=ondriName
syntax match ondriName /[^:|>]\+/ contained nextgroup=ondriCodeSep

" Segments: only a piece with a bar on both sides is one.
execute 'syntax match ondriCaptureHead /|\@1<=\*\%(_[0-9]\)\=\ze[^|>]*|/'
      \ . s:template_where . ' nextgroup=ondriCodeSep,ondriIndexJunk'
syntax match ondriIndexJunk /[^:|>]\+/ contained nextgroup=ondriCodeSep
execute 'syntax match ondriSpecialKey /|\@1<=SPC\ze:[^|>]*|/'
      \ . s:template_where . ' nextgroup=ondriNameSep'
execute 'syntax match ondriSetKey /|\@1<=SET\ze:[^|>]*|/'
      \ . s:template_where . ' nextgroup=ondriNameSep'
execute 'syntax match ondriSetKey /|\@1<=SET_[0-9]\=\ze[^:|>]*:[^|>]*|/'
      \ . s:template_where . ' nextgroup=ondriNameSep,ondriSetIndexJunk'
syntax match ondriSetIndexJunk /[^:|>]\+/ contained nextgroup=ondriNameSep
" "SET_n" without ":NAME" stores nothing.
execute 'syntax match ondriSetNoName /|\@1<=SET_[^:|>]*|\@=/' . s:template_where
syntax cluster ondriTemplate contains=ondriBar,ondriCaptureHead,ondriSpecialKey,ondriSetKey,ondriSetNoName

" The follow-up field: topics between its first two bars, "*" and "*:CONT"
" the special ones; text after the list is never read. Items that can end
" at "$" carry excludenl: without it, a contained item that matches the end
" of the line makes the items around it run on into the next line.
execute 'syntax region ondriFollowField matchgroup=ondriFieldSep start=/>/ excludenl end=/$/'
      \ . (s:starters ? '' : ' contained')
      \ . ' contains=ondriTopicList,ondriUnused,ondriExtraField'
syntax region ondriTopicList matchgroup=ondriBar start=/|/ excludenl end=/|\|$/ contained
      \ contains=ondriTopicName,ondriTopicComma,ondriTopicAny,ondriTopicCont
syntax match ondriUnused /|\@1<=[^>]\+/ contained
syntax match ondriExtraField />.*/ contained
syntax match ondriTopicName /[^,|>]\+/ contained
syntax match ondriTopicComma /,/ contained
syntax match ondriTopicAny excludenl /[|,]\@1<=\*\%([,|]\|$\)\@=/ contained
syntax match ondriTopicCont excludenl /[|,]\@1<=\*:[Cc][Oo][Nn][Tt]\%([,|]\|$\)\@=/ contained

if !s:starters
  " The first field: pattern text, wildcards and a JNT.data topic.
  syntax match ondriPatternText /[^|>]\+/
  syntax match ondriTopic /^\s*[^|> \t][^|>]*|\@=/
  syntax match ondriWildcard /|\@1<=\*|\@=/
  " The reply field runs to the end of the line and holds the follow-up.
  syntax region ondriReplyField matchgroup=ondriFieldSep start=/>/ excludenl end=/$/
        \ contains=@ondriTemplate,ondriFollowField
endif

highlight default link ondriFieldSep Operator
highlight default link ondriBar Delimiter
highlight default link ondriTopic Type
highlight default link ondriPatternText String
highlight default link ondriWildcard Special
highlight default link ondriCaptureHead Special
highlight default link ondriSpecialKey PreProc
highlight default link ondriSetKey Statement
highlight default link ondriName Identifier
highlight default link ondriNameSep Delimiter
highlight default link ondriCodeSep Delimiter
highlight default link ondriCodeCase Constant
highlight default link ondriCodeSwap Constant
highlight default link ondriCodeBad Error
highlight default link ondriIndexJunk Error
highlight default link ondriSetIndexJunk Error
highlight default link ondriSetNoName Error
highlight default link ondriTopicName Type
highlight default link ondriTopicComma Delimiter
highlight default link ondriTopicAny Special
highlight default link ondriTopicCont Special
highlight default link ondriUnused Error
highlight default link ondriExtraField Error

let b:current_syntax = 'ondri'

let &cpo = s:cpo_save
unlet s:cpo_save
