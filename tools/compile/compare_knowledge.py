#!/usr/bin/env python3
# Compares two data folders by what their lines mean, for a change to the
# knowledge source that should change nothing (a refactoring of data/source):
#
#   tools/compile/compare_knowledge.py OLD_DIR NEW_DIR
#
# Templates are compared with their empty literal pieces dropped and their
# neighbouring literal pieces joined, patterns ending in an empty piece
# ("|*||") as the "|*|" they match like, and JNT.data topic by topic (only
# the order within a topic matters to the scan). Prints each file as "same"
# or its first difference; exits with 1 when any file differs.
import sys, os, collections
A, B = sys.argv[1], sys.argv[2]
def lines(d,f): return [l for l in open(os.path.join(d,f),'rb').read().decode('utf-8').split('\r\n') if l]
def tpl(t):
    ps=t.split('|'); ps=ps[1:-1] if len(ps)>=3 else []
    res=[]
    for p in ps:
        seg = p.startswith('*') or p.startswith('SPC:') or p.startswith('SET:') or p.startswith('SET_')
        if seg: res.append(('s',p))
        elif p:
            if res and res[-1][0]=='l': res[-1]=('l',res[-1][1]+p)
            else: res.append(('l',p))
    return tuple(res)
def brain(l):
    f=l.split('>'); pat=f[0].strip().upper()
    if pat.endswith('|*||'): pat = pat[:-1]
    rep=tpl(f[1].strip()) if len(f)>1 else ()
    fo=f[2].strip() if len(f)==3 else ''
    return (pat,rep,fo)
bad=0
for f in sorted(os.listdir(A)):
    if not f.endswith('.data') or f=='LOG.data': continue
    a=lines(A,f); b=lines(B,f)
    if f in ('BRN.data',):
        x=[brain(l) for l in a]; y=[brain(l) for l in b]
    elif f=='JNT.data':
        x=sorted(((brain(l)[0].split('|')[0],i),brain(l)) for i,l in enumerate(a)); x=[v for k,v in x]
        y=sorted(((brain(l)[0].split('|')[0],i),brain(l)) for i,l in enumerate(b)); y=[v for k,v in y]
    elif f in ('SPC.data','STR.data'):
        x=[tuple(tpl(p) if i==0 or f=='SPC.data' else p for i,p in enumerate(l.split('>'))) for l in a]
        y=[tuple(tpl(p) if i==0 or f=='SPC.data' else p for i,p in enumerate(l.split('>'))) for l in b]
    else: x,y=a,b
    same = x==y
    print(f, len(a), len(b), 'same' if same else 'DIFFERENT')
    if not same:
        bad+=1
        for i,(p,q) in enumerate(zip(x,y)):
            if p!=q: print('  first difference at', i+1, '\n   ', p, '\n   ', q); break
sys.exit(1 if bad else 0)
