" Vim compiler file for ondri-check, the checker of Ondri's knowledge files.
"
" :make runs ondri-check with the arguments given to :make ("--data DIR",
" say) and puts its diagnostics, "FILE:LINE: error|warning|note: message
" [rule]", in the quickfix list with their severity. g:ondri_check_program
" names the program when it is not ondri-check on the PATH.

if exists('current_compiler')
  finish
endif
let current_compiler = 'ondri_check'

if exists(':CompilerSet') != 2
  command -nargs=* CompilerSet setlocal <args>
endif

let s:cpo_save = &cpo
set cpo&vim

execute 'CompilerSet makeprg=' . escape(get(g:, 'ondri_check_program', 'ondri-check'), ' \|"')
" %t keeps the first letter of the severity: e, w or n (shown as note).
CompilerSet errorformat=%f:%l:\ %trror:\ %m,%f:%l:\ %tarning:\ %m,%f:%l:\ %tote:\ %m

let &cpo = s:cpo_save
unlet s:cpo_save
