" Checks the Vim files against cases.json and package.json:
" - ftdetect gives the file names that the manifest claims the filetype
"   ondri, and other .data files none;
" - the syntax groups (and, where given, their highlight links) at the
"   positions that cases.json names, in files written with CR LF;
" - with $ONDRI_DATA_DIR, no Error-linked group starts anywhere in the
"   shipped knowledge files;
" - the compiler sets makeprg, and :make (with cat in place of ondri-check)
"   puts cases.json's diagnostics in the quickfix list with their file,
"   line, type and message, and :clist shows the severity.
" Run by vim_test.sh: one line per failure goes to $ONDRI_VIM_LOG, and Vim
" exits with :cquit when any check fails.

let s:dir = $ONDRI_EDITOR_DIR
let s:failures = []
let s:checks = 0

function s:Check(ok, message) abort
  let s:checks += 1
  if !a:ok
    call add(s:failures, a:message)
  endif
endfunction

function s:ReadJson(path) abort
  return json_decode(join(readfile(a:path), "\n"))
endfunction

" The 0-based byte index of the nth occurrence of text in line, or -1.
function s:Find(line, text, nth) abort
  let at = -1
  for _ in range(a:nth)
    let at = stridx(a:line, a:text, at + 1)
    if at < 0
      return -1
    endif
  endfor
  return at
endfunction

function s:CheckFiletypes(tmp, names) abort
  for name in a:names + ['LOG.data', 'notes.data', 'XBRN.data', 'BRN.data.txt']
    execute 'edit ' . fnameescape(a:tmp . '/' . name)
    let claimed = index(a:names, name) >= 0
    call s:Check((&filetype ==# 'ondri') == claimed,
          \ printf('%s: filetype "%s"%s', name, &filetype, claimed ? ', wanted "ondri"' : ''))
    bwipeout!
  endfor
endfunction

" A source file gets the filetype ondrisource and its keywords, arrows and
" segments their groups.
function s:CheckSource(tmp) abort
  let path = a:tmp . '/pets.ondri'
  call writefile(['# pets', 'list pets: cat | dog',
        \ 'my {pets} is * => {SET:PET:LC}Hello, {*:HF}! => PETS,*',
        \ '  ~> {SET:PET:LC}Oh, {*:HF}!'], path)
  execute 'edit ' . fnameescape(path)
  call s:Check(&filetype ==# 'ondrisource', printf('pets.ondri: filetype "%s"', &filetype))
  for [line, col, group] in [[1, 1, 'ondriSrcComment'], [2, 1, 'ondriSrcKeyword'],
        \ [2, 6, 'ondriSrcName'], [3, 4, 'ondriSrcSegment'], [3, 16, 'ondriSrcArrow'],
        \ [3, 14, 'ondriSrcWildcard'], [4, 3, 'ondriSrcArrow']]
    let name = synIDattr(synID(line, col, 1), 'name')
    call s:Check(name ==# group, printf('pets.ondri:%d:%d: group "%s", wanted "%s"', line, col, name, group))
  endfor
  bwipeout!
endfunction

function s:CheckSyntax(tmp, files) abort
  for file in a:files
    let path = a:tmp . '/' . file.name
    call writefile(map(copy(file.lines), 'v:val.text . "\r"'), path)
    execute 'edit ' . fnameescape(path)
    call s:Check(&filetype ==# 'ondri' && &fileformat ==# 'dos',
          \ printf('%s: filetype "%s", fileformat "%s"', file.name, &filetype, &fileformat))
    for i in range(len(file.lines))
      let line = getline(i + 1)
      for e in file.lines[i].expect
        let at = s:Find(line, e.at, get(e, 'nth', 1))
        if at < 0
          call s:Check(0, printf('%s sample %d: "%s" not found', file.name, i + 1, e.at))
          continue
        endif
        let col = at + get(e, 'offset', 0) + 1
        let id = synID(i + 1, col, 1)
        let where = printf('%s sample %d, column %d ("%s" of "%s")', file.name, i + 1, col, line[col - 1], e.at)
        if has_key(e, 'vim')
          let name = synIDattr(id, 'name')
          call s:Check(name ==# e.vim, printf('%s: group "%s", wanted "%s"', where, name, e.vim))
        endif
        if has_key(e, 'vim_hl')
          let hl = synIDattr(synIDtrans(id), 'name')
          call s:Check(hl ==# e.vim_hl, printf('%s: highlighted as "%s", wanted "%s"', where, hl, e.vim_hl))
        endif
      endfor
    endfor
    bwipeout!
  endfor
endfunction

" Error groups start after a bar, a colon or a ">": look only there.
function s:CheckShipped(data, names) abort
  let files = 0
  for name in a:names
    let path = a:data . '/' . name
    if !filereadable(path)
      continue
    endif
    let files += 1
    execute 'edit ' . fnameescape(path)
    for lnum in range(1, line('$'))
      let line = getline(lnum)
      let at = match(line, '[|:>]')
      while at >= 0
        let hl = synIDattr(synIDtrans(synID(lnum, at + 2, 1)), 'name')
        if hl ==# 'Error'
          call s:Check(0, printf('%s:%d: column %d is %s: %s', name, lnum, at + 2,
                \ synIDattr(synID(lnum, at + 2, 1), 'name'), line))
          break
        endif
        let at = match(line, '[|:>]', at + 1)
      endwhile
    endfor
    bwipeout!
  endfor
  call s:Check(files > 0, a:data . ': no knowledge file found')
endfunction

function s:CheckCompiler(tmp, diagnostics) abort
  compiler ondri_check
  call s:Check(&l:makeprg ==# 'ondri-check', 'makeprg is "' . &l:makeprg . '"')
  let g:ondri_check_program = '/opt/ondri tools/ondri-check'
  compiler ondri_check
  call s:Check(&l:makeprg ==# g:ondri_check_program, 'with g:ondri_check_program, makeprg is "' . &l:makeprg . '"')

  " :make runs "cat FILE" in place of the checker, so its output is the
  " sample diagnostics; the shell's output goes to the error file only.
  let output = a:tmp . '/diagnostics.txt'
  call writefile(map(copy(a:diagnostics), 'v:val.line'), output)
  let g:ondri_check_program = 'cat'
  compiler ondri_check
  unlet g:ondri_check_program
  let &shellpipe = '>%s 2>&1'
  execute 'silent make! ' . fnameescape(output)
  let items = getqflist()
  call s:Check(len(items) == len(a:diagnostics), printf('%d quickfix items for %d lines', len(items), len(a:diagnostics)))
  let listed = execute('clist!')
  for i in range(min([len(items), len(a:diagnostics)]))
    let d = a:diagnostics[i]
    let item = items[i]
    if d.file is v:null
      call s:Check(!item.valid, 'read as a diagnostic: ' . d.line)
      continue
    endif
    let file = bufname(item.bufnr)
    let where = 'diagnostic ' . d.line . ': '
    call s:Check(item.valid, where . 'not read as a diagnostic')
    call s:Check(fnamemodify(file, ':p') ==# fnamemodify(d.file, ':p'), where . 'file "' . file . '"')
    call s:Check(item.lnum == d.lnum, where . 'line ' . item.lnum)
    call s:Check(item.type ==# d.severity[0], where . 'type "' . item.type . '"')
    let text = d.message . (d.code is v:null ? '' : ' [' . d.code . ']')
    call s:Check(item.text ==# text, where . 'text "' . item.text . '"')
    call s:Check(listed =~# '\V' . d.lnum . ' ' . d.severity . ': ' . escape(d.message, '\'),
          \ where . 'severity not shown by :clist:' . listed)
  endfor
endfunction

try
  let &runtimepath = s:dir . ',' . &runtimepath
  filetype on
  syntax on
  let s:cases = s:ReadJson(s:dir . '/test/cases.json')
  let s:manifest = s:ReadJson(s:dir . '/package.json')
  let s:names = []
  for s:language in s:manifest.contributes.languages
    call extend(s:names, get(s:language, 'filenames', []))
  endfor
  let s:tmp = tempname()
  call mkdir(s:tmp, 'p')
  call s:CheckFiletypes(s:tmp, s:names)
  call s:CheckSyntax(s:tmp, s:cases.files)
  call s:CheckSource(s:tmp)
  if $ONDRI_DATA_DIR !=# ''
    call s:CheckShipped($ONDRI_DATA_DIR, s:names)
  endif
  call s:CheckCompiler(s:tmp, s:cases.diagnostics)
  call delete(s:tmp, 'rf')
catch
  call add(s:failures, 'stopped by ' . v:exception . ' at ' . v:throwpoint)
endtry

if empty(s:failures)
  call writefile([printf('%d Vim checks passed', s:checks)], $ONDRI_VIM_LOG)
  qall!
endif
call writefile(map(copy(s:failures), '"FAIL " . v:val') + [len(s:failures) . ' failures'], $ONDRI_VIM_LOG)
cquit
